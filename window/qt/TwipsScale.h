#pragma once
// Twips to pixels with the screen's own twips per pixel (15 at 96 dots per inch).

#include "Controls.h"

#include <QRect>

class TwipsScale {
public:
    explicit TwipsScale(double dotsPerInch) : twipsPerPixel_(1440.0 / dotsPerInch) {}

    int ToPixels(Twips twips) const;
    QRect ToRect(const Control& control) const;

private:
    double twipsPerPixel_;
};
