#pragma once
// Twips to pixels with the screen's own twips per pixel (15 at 96 dots per inch), for the views.

#include "Controls.h"

// A control's place in pixels, relative to its container.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class TwipsScale {
public:
    explicit TwipsScale(double dotsPerInch) : twipsPerPixel_(1440.0 / dotsPerInch) {}

    int ToPixels(Twips twips) const;
    PixelRect ToPixels(const Control& control) const;
    double TwipsPerPixel() const { return twipsPerPixel_; }

private:
    double twipsPerPixel_;
};
