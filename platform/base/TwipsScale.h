#pragma once
// Window positions and sizes in twips (1/1440 inch), as both programs' window designs give
// them, and their pixels on a screen with the screen's own twips per pixel (15 at 96 dots per
// inch).

#include <cmath>
#include <concepts>

// Single precision, as the designs keep them.
using Twips = float;

// A place in twips, relative to the container.
struct TwipsRect {
    Twips Left = 0;
    Twips Top = 0;
    Twips Width = 0;
    Twips Height = 0;
};

// A place in pixels, relative to the container.
struct PixelRect {
    int Left = 0;
    int Top = 0;
    int Width = 0;
    int Height = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

// Whatever is placed by its Left, Top, Width and Height in twips: a TwipsRect, a control.
template <typename Placed>
concept PlacedInTwips = std::convertible_to<decltype(Placed::Left), Twips> &&
    std::convertible_to<decltype(Placed::Top), Twips> &&
    std::convertible_to<decltype(Placed::Width), Twips> &&
    std::convertible_to<decltype(Placed::Height), Twips>;

class TwipsScale {
public:
    explicit TwipsScale(double dotsPerInch) : twipsPerPixel_(1440.0 / dotsPerInch) {}

    int ToPixels(Twips twips) const
    {
        return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel_));
    }

    template <PlacedInTwips Placed>
    PixelRect ToPixels(const Placed& placed) const
    {
        return {ToPixels(placed.Left), ToPixels(placed.Top), ToPixels(placed.Width),
                ToPixels(placed.Height)};
    }

    double TwipsPerPixel() const { return twipsPerPixel_; }

private:
    double twipsPerPixel_;
};
