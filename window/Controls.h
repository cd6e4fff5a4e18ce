#pragma once
// The window's controls as plain data: what each one shows and where, in the units and the
// colour notation of the window design. Both views, Qt's and Win32's, only render these values.

#include "TwipsScale.h"

#include <cstdint>
#include <string>
#include <vector>

// 0x00BBGGRR for a plain colour; with the high bit set, the low byte names a system colour.
using OleColor = std::uint32_t;

constexpr OleColor Rgb(std::uint8_t red, std::uint8_t green, std::uint8_t blue)
{
    return OleColor{red} | (OleColor{green} << 8) | (OleColor{blue} << 16);
}

constexpr OleColor SystemColour(std::uint8_t index)
{
    return 0x80000000u | index;
}

constexpr bool IsSystemColour(OleColor colour)
{
    return (colour & 0x80000000u) != 0;
}

namespace SystemColours {
inline constexpr OleColor InactiveTitleBar = SystemColour(3);
inline constexpr OleColor WindowBackground = SystemColour(5);
inline constexpr OleColor MenuText = SystemColour(7);
inline constexpr OleColor WindowText = SystemColour(8);
inline constexpr OleColor Highlight = SystemColour(13);
inline constexpr OleColor HighlightText = SystemColour(14);
inline constexpr OleColor ButtonFace = SystemColour(15);
inline constexpr OleColor ButtonShadow = SystemColour(16);
inline constexpr OleColor GrayText = SystemColour(17);
inline constexpr OleColor ButtonText = SystemColour(18);
inline constexpr OleColor ButtonHighlight = SystemColour(20);
inline constexpr OleColor DarkShadow3D = SystemColour(21);
inline constexpr OleColor Light3D = SystemColour(22);
inline constexpr OleColor InfoText = SystemColour(23);
inline constexpr OleColor InfoBackground = SystemColour(24);
} // namespace SystemColours

enum class ControlKind {
    TabControl,
    Frame,
    Label,
    OptionButton,
    CheckBox,
    Shape,   // a solid-filled rectangle
    TextBox, // read-only, multi-line, vertical scroll bar
    Image,   // the help symbol
    ListBox,
    Slider,
    PictureBox,
    FlashPlayer,
    Timer, // never shown; raises its Timer event every Interval ms while Enabled
};

enum class TextAlignment { Left, Right, Centre };

struct FontSpec {
    std::string Name; // empty: the toolkit's default font
    float Size = 8.25f;
    bool Bold = false;

    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

struct Control {
    ControlKind Kind = ControlKind::Label;
    std::string Name;      // design name, array index included: "Label4(6)"
    int Index = -1;        // the index within its control array, else -1
    std::string Container; // name of the containing control; empty for the window itself
    int TabPage = -1;      // the tab page of SSTab1 the control sits on directly, else -1
    Twips Left = 0;
    Twips Top = 0;
    Twips Width = 0;
    Twips Height = 0;
    std::string Caption; // also the text of a text box
    FontSpec Font;
    TextAlignment Alignment = TextAlignment::Left;
    OleColor ForeColor = SystemColours::ButtonText;
    OleColor BackColor = SystemColours::ButtonFace;
    OleColor FillColor = SystemColours::ButtonFace;
    int BorderWidth = 1;
    bool Bordered = false;
    bool Visible = true;
    bool Enabled = true;
    int Value = 0; // option button 0/1, check box 0/1, slider position, current tab, frame shown
    int Min = 0;   // slider range
    int Max = 0;
    int Interval = 0;                      // timer period in milliseconds
    std::vector<std::string> Items;        // a list box's lines
    std::vector<std::string> ItemToolTips; // shown on hovering each line of a list or text box
    std::string ToolTip;                   // shown on hovering the control; none when empty
    int ListIndex = -1;                    // a list box's selected line, -1 for none

    friend bool operator==(const Control&, const Control&) = default;
};

// A menu item and its menu; the window's only menu is the notification area's popup menu.
struct MenuItem {
    std::string Name;
    std::string Caption;
    bool Enabled = true;
    bool Visible = true;

    friend bool operator==(const MenuItem&, const MenuItem&) = default;
};

struct Menu {
    std::string Name;
    std::string Caption;
    bool Visible = false; // in a menu bar; a popup menu is opened without it
    std::vector<MenuItem> Items;

    friend bool operator==(const Menu&, const Menu&) = default;
};

enum class FormWindowState { Normal = 0, Minimized = 1 };
