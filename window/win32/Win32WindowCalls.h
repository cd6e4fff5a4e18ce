#pragma once
// The window calls for the Win32 view: its handle and icon, bringing it to the front, and its
// popup menu.

#include "WindowCalls.h"

class Form1Window;

class Win32WindowCalls final : public WindowCalls {
public:
    // The window the calls act on, once it exists.
    void SetWindow(Form1Window* window) { window_ = window; }

    HWND hWnd() const override;
    HICON Icon() const override;
    BOOL SetForegroundWindow(HWND hWnd) override;
    void PopupMenu(const Menu& menu) override;

private:
    Form1Window* window_ = nullptr;
};
