#pragma once
// The disk service's own configuration: values under its key's Parameters, which only
// administrators (and the system) may write. Nothing is set by the installer.
//   DriveSet                 REG_SZ     a drive-set file the service answers from in place of
//                                       the machine's disks; for tests only, and never named by
//                                       a client
//   WeeklyShortSelfTest      REG_DWORD  1: a short self-test of every drive each week
//   MonthlyExtendedSelfTest  REG_DWORD  1: an extended self-test of every drive each month
// Anything else, or nothing, leaves the schedule off (SelfTestScheduler).

#include <windows.h>

#include <optional>
#include <string>

namespace platform::windows {

struct ServiceConfiguration {
    std::optional<std::string> DriveSet;
    bool WeeklyShortSelfTest = false;
    bool MonthlyExtendedSelfTest = false;
};

// The key of the service `serviceName` under HKEY_LOCAL_MACHINE.
std::string ServiceKey(const char* serviceName);

// The configuration under `serviceKey`\Parameters (HKEY_LOCAL_MACHINE) as the registry holds it
// now.
ServiceConfiguration ReadServiceConfiguration(const std::string& serviceKey);

} // namespace platform::windows
