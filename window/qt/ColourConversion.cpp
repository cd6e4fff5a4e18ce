#include "ColourConversion.h"

namespace {

constexpr int Channel(OleColor colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFFu);
}

} // namespace

QColor ToQColor(OleColor colour, const QPalette& palette)
{
    if (!IsSystemColour(colour))
        return {Channel(colour, 0), Channel(colour, 8), Channel(colour, 16)};
    switch (colour) {
    case SystemColours::InactiveTitleBar:
        return palette.color(QPalette::Inactive, QPalette::Mid);
    case SystemColours::WindowBackground:
        return palette.color(QPalette::Base);
    case SystemColours::ButtonFace: // the face of dialogs and their controls
        return palette.color(QPalette::Window);
    case SystemColours::Light3D:
        return palette.color(QPalette::Midlight);
    case SystemColours::ButtonText:
        return palette.color(QPalette::ButtonText);
    case SystemColours::MenuText:
    case SystemColours::WindowText:
    default:
        return palette.color(QPalette::WindowText);
    }
}
