/*
 * Builds the record for the window's notification-area icon and turns the icon's mouse messages
 * into requests; neither function makes a shell call itself.
 */
#include "SysTray.h"

#include <algorithm>

NOTIFYICONDATA TrayIconRecordFor(HWND window, HICON icon)
{
    NOTIFYICONDATA record{};
    record.cbSize = NOTIFYICONDATA_RECORD_SIZE;
    record.hWnd = window;
    record.uID = 1;
    record.uFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;
    record.uCallbackMessage = kTrayIconMessage;
    record.hIcon = icon;
    // Blanks first, then the title and a NUL, so the bytes after the NUL are spaces rather than
    // zeros.
    std::fill(std::begin(record.szTip), std::end(record.szTip), ' ');
    std::copy(kTrayTip.begin(), kTrayTip.end(), record.szTip);
    record.szTip[kTrayTip.size()] = '\0';
    return record;
}

TrayRequest DecodeTrayMessage(LPARAM mouseMessage)
{
    switch (mouseMessage) {
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
        return TrayRequest::ShowWindow;
    case WM_RBUTTONUP:
        return TrayRequest::OpenMenu;
    default:
        return TrayRequest::None;
    }
}
