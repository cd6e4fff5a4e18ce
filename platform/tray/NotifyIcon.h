#pragma once
// shell32's notification-area call with its published ANSI record, as an interface: a Qt back
// end shows the icon in the desktop's tray, on Windows the shell itself does, tests put a fake
// in its place.
//
// As on Windows, the icon's mouse events come back to the window named in the record: the shell
// sends it the record's callback message with the icon's id as wParam and the mouse message
// (WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_RBUTTONUP...) as lParam.

#include "Win32Types.h"

#include <cstddef>
#include <functional>

#ifdef _WIN32

#include <shellapi.h>

// The record in its first published layout: what the shell reads of it, a 64-byte tip at most.
constexpr DWORD NOTIFYICONDATA_RECORD_SIZE = NOTIFYICONDATAA_V1_SIZE;

#else

using UINT = DWORD;
using HWND = HANDLE;
using HICON = HANDLE;
using WPARAM = DWORD; // 32-bit, like every handle and pointer of the program
using LPARAM = std::int32_t;

constexpr DWORD NIM_ADD = 0;
constexpr DWORD NIM_MODIFY = 1;
constexpr DWORD NIM_DELETE = 2;

constexpr UINT NIF_MESSAGE = 1;
constexpr UINT NIF_ICON = 2;
constexpr UINT NIF_TIP = 4;

constexpr UINT WM_LBUTTONDOWN = 0x201;
constexpr UINT WM_LBUTTONUP = 0x202;
constexpr UINT WM_LBUTTONDBLCLK = 0x203;
constexpr UINT WM_RBUTTONDOWN = 0x204;
constexpr UINT WM_RBUTTONUP = 0x205;
constexpr UINT WM_MBUTTONUP = 0x208;
constexpr UINT WM_APP = 0x8000; // the first of the messages a program defines for itself

#pragma pack(push, 1)
struct NOTIFYICONDATA {
    DWORD cbSize;
    HWND hWnd;
    UINT uID;
    UINT uFlags;
    UINT uCallbackMessage;
    HICON hIcon;
    char szTip[64];
};
#pragma pack(pop)

static_assert(sizeof(NOTIFYICONDATA) == 88);
static_assert(offsetof(NOTIFYICONDATA, hWnd) == 4);
static_assert(offsetof(NOTIFYICONDATA, uID) == 8);
static_assert(offsetof(NOTIFYICONDATA, uFlags) == 12);
static_assert(offsetof(NOTIFYICONDATA, uCallbackMessage) == 16);
static_assert(offsetof(NOTIFYICONDATA, hIcon) == 20);
static_assert(offsetof(NOTIFYICONDATA, szTip) == 24);

constexpr DWORD NOTIFYICONDATA_RECORD_SIZE = sizeof(NOTIFYICONDATA);

#endif

namespace platform {

// Where the shell sends the icons' callback messages.
using WindowMessageSink = std::function<void(HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam)>;

class NotificationArea {
public:
    virtual ~NotificationArea() = default;

    // NIM_ADD, NIM_MODIFY or NIM_DELETE the icon (hWnd, uID) of the record; nonzero on success.
    virtual BOOL Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) = 0;

    // Whether the desktop shows a notification area right now. Windows always has one; a Linux
    // desktop may have none, and an icon added then appears once one starts.
    virtual bool IsAvailable() const = 0;
};

} // namespace platform
