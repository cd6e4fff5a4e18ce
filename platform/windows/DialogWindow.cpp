/*
 * Reads the screen's horizontal dots per inch and runs the message loop, which stops on WM_QUIT
 * (0) or on an error (-1) from GetMessageA.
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
