#pragma once
// What both programs' windows need of the system around them: the screen's dots per inch, which
// turn a design's twips into pixels, their main window's class and place on the screen, the
// object behind a window, and a message loop that lets the keyboard move between a window's
// controls as in a dialog.

#include <windows.h>

namespace platform {

int ScreenDotsPerInch();

// The class of a program's main window, to be registered: `windowProc` under `className`, with
// the program's icon (resource `iconResource`), the arrow cursor and the dialog face's colour.
WNDCLASSA MainWindowClass(HINSTANCE instance, WNDPROC windowProc, const char* className,
                          int iconResource);

// The top left corner of a window of that outer size, centred on the screen's work area (the
// screen less the taskbar).
POINT CentredOnWorkArea(int width, int height);

// The object a window was created for: CreateWindowExA's last argument, kept with the window
// from WM_NCCREATE on. Null before that message, and for a window created without one.
template <typename Object>
Object* WindowObject(HWND window, UINT message, LPARAM lParam)
{
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
    }
    return reinterpret_cast<Object*>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

// Runs the thread's messages until the program quits. Tab, Shift+Tab and the arrow keys move
// between the controls of `dialog`.
void RunDialogMessages(HWND dialog);

} // namespace platform
