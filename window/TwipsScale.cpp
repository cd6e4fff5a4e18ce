/*
 * Converts twips to whole pixels by dividing by twips per pixel and rounding to nearest: 1000
 * twips at 15 gives 67.
 */
#include "TwipsScale.h"

#include <cmath>

int TwipsScale::ToPixels(Twips twips) const
{
    return static_cast<int>(std::lround(static_cast<double>(twips) / twipsPerPixel_));
}

PixelRect TwipsScale::ToPixels(const Control& control) const
{
    return {ToPixels(control.Left), ToPixels(control.Top), ToPixels(control.Width),
            ToPixels(control.Height)};
}
