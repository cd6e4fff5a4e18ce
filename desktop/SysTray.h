#pragma once
// SysTray, the main window's icon in the notification area: the record it is added and removed
// with, and what the icon's mouse messages ask of the window.

#include "NotifyIcon.h"
#include "Product.h"

#include <string_view>

inline constexpr std::string_view kTrayTip = kKemroTitle;

// The message the icon's mouse events come back to the window as: one of the window's own, so
// that no message of the system's (a real mouse move, say) can pass for it.
inline constexpr UINT kTrayIconMessage = WM_APP + 1;

// The record for `window`'s icon: id 1, message, icon and tip, mouse events coming back as
// kTrayIconMessage; the tip is the title, a NUL and blanks up to the field's 64 bytes.
NOTIFYICONDATA TrayIconRecordFor(HWND window, HICON icon);

enum class TrayRequest {
    None,
    ShowWindow, // left button released or double-clicked: restore and raise the window
    OpenMenu,   // right button released: the Restore/Exit menu at the mouse
};

// What a mouse message on the icon asks for. Presses and plain moves ask for nothing.
TrayRequest DecodeTrayMessage(LPARAM mouseMessage);
