/*
 * Hands the form's window calls to the Form1Window set by SetWindow; until one is set, the handle
 * and icon are null and popup menus are dropped.
 */
#include "Win32WindowCalls.h"

#include "Form1Window.h"

HWND Win32WindowCalls::hWnd() const
{
    return window_ != nullptr ? window_->Handle() : nullptr;
}

HICON Win32WindowCalls::Icon() const
{
    return window_ != nullptr ? window_->Icon() : nullptr;
}

BOOL Win32WindowCalls::SetForegroundWindow(HWND hWnd)
{
    // Works on any handle passed in, with or without a window set.
    return ::SetForegroundWindow(hWnd);
}

void Win32WindowCalls::PopupMenu(const Menu& menu)
{
    if (window_ != nullptr)
        window_->OpenPopupMenu(menu);
}
