/*
 * Milliseconds since boot: the system's count on Windows, otherwise CLOCK_BOOTTIME, which keeps
 * counting through sleep.
 */
#include "TickCount.h"

#include <time.h>

namespace platform {

ULONGLONG BootClock::GetTickCount64()
{
#ifdef _WIN32
    return ::GetTickCount64();
#else
    timespec now{};
    ::clock_gettime(CLOCK_BOOTTIME, &now);
    return static_cast<ULONGLONG>(now.tv_sec) * 1000u +
           static_cast<ULONGLONG>(now.tv_nsec) / 1'000'000u;
#endif
}

} // namespace platform
