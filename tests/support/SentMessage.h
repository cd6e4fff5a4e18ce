#pragma once
// A window message as a notification area hands it to the window's message sink, recorded by
// the tests for comparison.

#include "NotifyIcon.h"

namespace testsupport {

struct SentMessage {
    HWND hWnd;
    UINT uMsg;
    WPARAM wParam;
    LPARAM lParam;
    friend bool operator==(const SentMessage&, const SentMessage&) = default;
};

} // namespace testsupport
