#include "ColourConversion.h"

#include <array>
#include <utility>

namespace {

// The classic scheme's system colours, by index.
constexpr std::array<QRgb, 25> kClassicScheme{
    0xC0C0C0, // 0 scroll bar
    0x008080, // 1 desktop
    0x000080, // 2 active title bar
    0x808080, // 3 inactive title bar
    0xC0C0C0, // 4 menu
    0xFFFFFF, // 5 window background
    0x000000, // 6 window frame
    0x000000, // 7 menu text
    0x000000, // 8 window text
    0xFFFFFF, // 9 active title text
    0xC0C0C0, // 10 active border
    0xC0C0C0, // 11 inactive border
    0x808080, // 12 application workspace
    0x000080, // 13 highlight
    0xFFFFFF, // 14 highlight text
    0xC0C0C0, // 15 button face
    0x808080, // 16 button shadow
    0x808080, // 17 grey text
    0x000000, // 18 button text
    0xC0C0C0, // 19 inactive title text
    0xFFFFFF, // 20 button highlight
    0x000000, // 21 3-D dark shadow
    0xDFDFDF, // 22 3-D light
    0x000000, // 23 tooltip text
    0xFFFFE1, // 24 tooltip background
};

// The system colour each palette role shows, as the platform's own toolkit maps them.
constexpr std::array<std::pair<QPalette::ColorRole, OleColor>, 18> kRoles{{
    {QPalette::Window, SystemColours::ButtonFace},
    {QPalette::WindowText, SystemColours::WindowText},
    {QPalette::Base, SystemColours::WindowBackground},
    {QPalette::AlternateBase, SystemColours::ButtonFace},
    {QPalette::Text, SystemColours::WindowText},
    {QPalette::PlaceholderText, SystemColours::GrayText},
    {QPalette::Button, SystemColours::ButtonFace},
    {QPalette::ButtonText, SystemColours::ButtonText},
    {QPalette::BrightText, SystemColours::ButtonHighlight},
    {QPalette::Light, SystemColours::ButtonHighlight},
    {QPalette::Midlight, SystemColours::Light3D},
    {QPalette::Mid, SystemColours::ButtonShadow},
    {QPalette::Dark, SystemColours::ButtonShadow},
    {QPalette::Shadow, SystemColours::DarkShadow3D},
    {QPalette::Highlight, SystemColours::Highlight},
    {QPalette::HighlightedText, SystemColours::HighlightText},
    {QPalette::ToolTipBase, SystemColours::InfoBackground},
    {QPalette::ToolTipText, SystemColours::InfoText},
}};

constexpr int Channel(OleColor colour, int shift)
{
    return static_cast<int>((colour >> shift) & 0xFFu);
}

} // namespace

QColor ToQColor(OleColor colour)
{
    if (!IsSystemColour(colour))
        return {Channel(colour, 0), Channel(colour, 8), Channel(colour, 16)};
    const OleColor index = colour & ~0x80000000u;
    return QColor::fromRgb(index < kClassicScheme.size() ? kClassicScheme[index] : 0);
}

QPalette ClassicPalette()
{
    QPalette palette;
    for (const auto& [role, colour] : kRoles)
        palette.setColor(role, ToQColor(colour));
    // Disabled controls write in grey.
    for (const QPalette::ColorRole role :
         {QPalette::WindowText, QPalette::Text, QPalette::ButtonText})
        palette.setColor(QPalette::Disabled, role, ToQColor(SystemColours::GrayText));
    return palette;
}
