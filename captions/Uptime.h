#pragma once
// The uptime line of the "HDD Specifics" tab.

#include "Win32Types.h"

#include <string>
#include <string_view>

// The system the sentence names: the one the program runs on.
#ifdef _WIN32
inline constexpr std::string_view kRunningSystem = "Windows";
#else
inline constexpr std::string_view kRunningSystem = "Linux";
#endif

// " Linux has been running for 3 hour(s) and 7 minute(s)." for a tick count in milliseconds
// since boot, seconds rounded halves to even. Counts in 64 bits: the hours go on growing
// past 100 and past 2^32 ms.
std::string UptimeSentence(ULONGLONG tickCount);
