/*
 * Thin wrappers over User32 and GDI for a program's main window, none keeping state between calls:
 * the screen's resolution, a filled-in class ready for RegisterClassA, a centred position and the
 * blocking message loop.
 */
#include "DialogWindow.h"

namespace platform {

int ScreenDotsPerInch()
{
    HDC screen = GetDC(nullptr);
    const int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dotsPerInch;
}

WNDCLASSA MainWindowClass(HINSTANCE instance, WNDPROC windowProc, const char* className,
                          int iconResource)
{
    WNDCLASSA windowClass{};
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hIcon = LoadIconA(instance, MAKEINTRESOURCEA(iconResource));
    windowClass.hCursor = LoadCursorA(nullptr, MAKEINTRESOURCEA(32512)); // IDC_ARROW
    windowClass.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    windowClass.lpszClassName = className;
    return windowClass;
}

POINT CentredOnWorkArea(int width, int height)
{
    RECT workArea{};
    SystemParametersInfoA(SPI_GETWORKAREA, 0, &workArea, 0);
    // For example, a work area from 0,0 to 1024,738 and a 400 by 300 window give 312,219. A window
    // larger than the work area gets a negative corner.
    return {(workArea.left + workArea.right - width) / 2,
            (workArea.top + workArea.bottom - height) / 2};
}

void RunDialogMessages(HWND dialog)
{
    MSG message;
    while (GetMessageA(&message, nullptr, 0, 0) > 0) {
        if (IsDialogMessageA(dialog, &message))
            continue;
        TranslateMessage(&message);
        DispatchMessageA(&message);
    }
}

} // namespace platform
