/*
 * The form's window calls go to the Qt view once SetWindow has given one; before that, each
 * reports no window or does nothing.
 */
#include "QtWindowCalls.h"

#include "Form1View.h"

void QtWindowCalls::SetWindow(Form1View* window, HICON icon)
{
    window_ = window;
    icon_ = icon;
}

HWND QtWindowCalls::hWnd() const
{
    return window_ != nullptr ? window_->Handle() : 0;
}

BOOL QtWindowCalls::SetForegroundWindow(HWND hWnd)
{
    if (window_ == nullptr || hWnd != window_->Handle())
        return FALSE;
    window_->BringToFront();
    return TRUE;
}

void QtWindowCalls::PopupMenu(const Menu& menu)
{
    if (window_ != nullptr)
        window_->OpenPopupMenu(menu);
}
