#pragma once
// kernel32's GetTickCount and GetTickCount64: milliseconds since the system started. On Linux
// the boot clock, which keeps counting while the machine sleeps, as Windows' count does; on
// Windows the system's own count.

#include "Win32Types.h"

namespace platform {

class TickCounter {
public:
    virtual ~TickCounter() = default;

    virtual ULONGLONG GetTickCount64() = 0;
    // The low 32 bits: wraps to 0 after 2^32 ms, about 49.7 days.
    DWORD GetTickCount() { return static_cast<DWORD>(GetTickCount64()); }
};

class BootClock final : public TickCounter {
public:
    ULONGLONG GetTickCount64() override;
};

} // namespace platform
