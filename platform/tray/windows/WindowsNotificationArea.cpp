#include "WindowsNotificationArea.h"

namespace platform {

BOOL WindowsNotificationArea::Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData)
{
    // The system's declaration takes the record as non-const; the shell only reads it.
    return ::Shell_NotifyIconA(dwMessage, const_cast<NOTIFYICONDATA*>(lpData));
}

} // namespace platform
