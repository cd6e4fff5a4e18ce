#pragma once
// The completion window on the system's own controls: shows Form1's state and forwards the OK
// click and the close box.

#include "Form1.h"

#include <windows.h>

namespace uninstaller {

class Form1Window {
public:
    // Creates and shows the window, centred on the screen.
    Form1Window(Form1& form, HINSTANCE instance);
    ~Form1Window();
    Form1Window(const Form1Window&) = delete;
    Form1Window& operator=(const Form1Window&) = delete;

    HWND Handle() const { return window_; }

private:
    static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    HWND CreateChild(const char* className, DWORD style, const TwipsRect& place, const char* text,
                     HINSTANCE instance);
    void Unload();

    Form1& form_;
    int dotsPerInch_;
    TwipsScale scale_;
    HFONT font_ = nullptr;
    HWND owner_ = nullptr; // hidden: a window with an owner has no taskbar button
    HWND window_ = nullptr;
};

} // namespace uninstaller
