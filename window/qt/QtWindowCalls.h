#pragma once
// The window calls for the Qt view: its handle and icon, raising it, and its popup menu.

#include "WindowCalls.h"

class Form1View;

class QtWindowCalls final : public WindowCalls {
public:
    // The window the calls act on, once it exists, and the handle of its icon.
    void SetWindow(Form1View* window, HICON icon);

    HWND hWnd() const override;
    HICON Icon() const override { return icon_; }
    BOOL SetForegroundWindow(HWND hWnd) override;
    void PopupMenu(const Menu& menu) override;

private:
    Form1View* window_ = nullptr;
    HICON icon_ = 0;
};
