#pragma once
// The notification area on Windows: the shell's own Shell_NotifyIconA. The icon's mouse
// messages reach the window named in the record through its window procedure, as the shell
// sends them.

#include "NotifyIcon.h"

namespace platform {

class WindowsNotificationArea final : public NotificationArea {
public:
    BOOL Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) override;
    bool IsAvailable() const override { return true; }
};

} // namespace platform
