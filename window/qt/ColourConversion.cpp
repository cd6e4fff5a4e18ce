/*
 * Turns a design colour into a QColor: a plain colour's low three bytes are red, green and blue,
 * and a system colour is looked up by index with its flag bit cleared.
 */
#include "ColourConversion.h"

#include "ClassicLook.h"

namespace {

constexpr int Channel(OleColor colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFFu);
}

} // namespace

QColor ToQColor(OleColor colour)
{
    if (!IsSystemColour(colour))
        return {Channel(colour, 0), Channel(colour, 8), Channel(colour, 16)};
    return QColor::fromRgb(ClassicSystemColour(colour & ~0x80000000u));
}
