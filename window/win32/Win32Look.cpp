#include "Win32Look.h"

#include <cmath>

namespace {

// What a control without a font of its own is shown in.
constexpr const char* kDefaultFontName = "MS Sans Serif";

} // namespace

COLORREF ToColorRef(OleColor colour)
{
    if (IsSystemColour(colour))
        return GetSysColor(static_cast<int>(colour & 0xFFu));
    return colour; // the design's 0x00BBGGRR is GDI's own layout
}

Win32Look::~Win32Look()
{
    for (const auto& [colour, brush] : brushes_)
        DeleteObject(brush);
    for (const auto& [spec, font] : fonts_)
        DeleteObject(font);
}

HBRUSH Win32Look::Brush(OleColor colour)
{
    auto [entry, added] = brushes_.try_emplace(colour, nullptr);
    if (added)
        entry->second = CreateSolidBrush(ToColorRef(colour));
    return entry->second;
}

HFONT Win32Look::Font(const FontSpec& font)
{
    auto [entry, added] = fonts_.try_emplace({font.Name, font.Size, font.Bold}, nullptr);
    if (added) {
        // A negative height asks for the character height, as point sizes are meant.
        const int height =
            -static_cast<int>(std::lround(static_cast<double>(font.Size) * dotsPerInch_ / 72.0));
        const std::string& name = font.Name.empty() ? kDefaultFontName : font.Name;
        entry->second = CreateFontA(height, 0, 0, 0, font.Bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE,
                                    FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                                    DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, name.c_str());
    }
    return entry->second;
}
