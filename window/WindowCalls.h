#pragma once
// The toolkit's and user32's calls on the window itself that are not part of its state: its
// handle and icon, bringing it to the front, and opening a popup menu. Behind an interface so
// the window's behaviour runs without a display.

#include "Controls.h"
#include "NotifyIcon.h"

class WindowCalls {
public:
    virtual ~WindowCalls() = default;

    // The window's handle and its own icon, as records for the shell name them.
    virtual HWND hWnd() const = 0;
    virtual HICON Icon() const = 0;

    virtual BOOL SetForegroundWindow(HWND hWnd) = 0;

    // Opens the menu at the mouse; a chosen item reaches the window as a menu click.
    virtual void PopupMenu(const Menu& menu) = 0;
};
