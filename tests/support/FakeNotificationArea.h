#pragma once
// A notification area that records what the program asks of it, for tests of the window.

#include "NotifyIcon.h"

#include <vector>

namespace testsupport {

class FakeNotificationArea final : public platform::NotificationArea {
public:
    struct Call {
        DWORD message;
        NOTIFYICONDATA record;
    };

    std::vector<Call> Calls;
    bool Available = true;
    int IconsShown = 0;

    BOOL Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) override
    {
        Calls.push_back({dwMessage, *lpData});
        const bool valid = lpData->cbSize == sizeof(NOTIFYICONDATA) && lpData->hWnd != 0;
        if (dwMessage == NIM_ADD && valid)
            ++IconsShown;
        else if (dwMessage == NIM_DELETE && valid && IconsShown > 0)
            --IconsShown;
        else
            return FALSE;
        return TRUE;
    }

    bool IsAvailable() const override { return Available; }
};

} // namespace testsupport
