#include "LineUnderMouse.h"

#include <algorithm>
#include <iterator>
#include <string>

namespace {

LPARAM PointParameter(POINT point)
{
    return MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
}

int ListLineAt(HWND list, POINT point)
{
    const auto hit =
        static_cast<DWORD>(SendMessageA(list, LB_ITEMFROMPOINT, 0, PointParameter(point)));
    return HIWORD(hit) == 0 ? LOWORD(hit) : -1; // the high word is 1 outside the items
}

int LineHeight(HWND text)
{
    const HDC dc = GetDC(text);
    const auto font = reinterpret_cast<HGDIOBJ>(SendMessageA(text, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = font != nullptr ? SelectObject(dc, font) : nullptr;
    TEXTMETRICA metrics{};
    GetTextMetricsA(dc, &metrics);
    if (previous != nullptr)
        SelectObject(dc, previous);
    ReleaseDC(text, dc);
    return metrics.tmHeight;
}

int TextLineAt(HWND text, POINT point)
{
    // The character nearest the point, on the box's line nearest it: the last line for a point
    // below it, so the point must lie within that line's height. (Indexes are 16-bit: the
    // attribute table is far shorter.)
    const auto hit =
        static_cast<DWORD>(SendMessageA(text, EM_CHARFROMPOS, 0, PointParameter(point)));
    const auto shownLine = static_cast<WPARAM>(HIWORD(hit));
    const auto lineStart = SendMessageA(text, EM_LINEINDEX, shownLine, 0);
    if (lineStart < 0)
        return -1;
    const auto corner = SendMessageA(text, EM_POSFROMCHAR, static_cast<WPARAM>(lineStart), 0);
    if (corner == -1)
        return -1; // an empty last line
    const int top = static_cast<short>(HIWORD(corner));
    if (point.y < top || point.y >= top + LineHeight(text))
        return -1;
    // The form's line: the line breaks in the text before the character.
    std::wstring shown(static_cast<std::size_t>(GetWindowTextLengthW(text)) + 1, L'\0');
    shown.resize(static_cast<std::size_t>(
        GetWindowTextW(text, shown.data(), static_cast<int>(shown.size()))));
    const auto end = shown.begin() + std::min<std::ptrdiff_t>(LOWORD(hit), std::ssize(shown));
    return static_cast<int>(std::count(shown.begin(), end, L'\n'));
}

} // namespace

int LineUnderMouse(HWND control, ControlKind kind, POINT point)
{
    RECT client{};
    GetClientRect(control, &client);
    if (PtInRect(&client, point) == 0)
        return -1;
    return kind == ControlKind::ListBox ? ListLineAt(control, point) : TextLineAt(control, point);
}
