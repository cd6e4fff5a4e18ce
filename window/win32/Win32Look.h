#pragma once
// The design's colours and fonts as GDI objects. Each distinct colour and font is made once
// and kept for the life of the window.

#include "Controls.h"

#include <windows.h>

#include <map>
#include <tuple>

// A colour of the design: a plain colour as it is, a system colour as the system sets it now.
COLORREF ToColorRef(OleColor colour);

class Win32Look {
public:
    explicit Win32Look(int dotsPerInch) : dotsPerInch_(dotsPerInch) {}
    ~Win32Look();
    Win32Look(const Win32Look&) = delete;
    Win32Look& operator=(const Win32Look&) = delete;

    HBRUSH Brush(OleColor colour);
    HFONT Font(const FontSpec& font);

private:
    int dotsPerInch_;
    std::map<OleColor, HBRUSH> brushes_;
    std::map<std::tuple<std::string, float, bool>, HFONT> fonts_;
};
