/*
 * Reads the service's Parameters key under HKEY_LOCAL_MACHINE into a ServiceConfiguration. Each
 * schedule switch counts as on only for a REG_DWORD of exactly 1, and DriveSet is set only when a
 * non-empty REG_SZ is there.
 */
#include "ServiceConfiguration.h"

#include <vector>

namespace platform::windows {
namespace {

// A missing value, a value of another type, or any number but 1 reads as off.
bool SwitchedOn(const std::string& key, const char* name)
{
    DWORD value = 0;
    DWORD size = sizeof value;
    return RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value,
                        &size) == ERROR_SUCCESS &&
           value == 1;
}

} // namespace

std::string ServiceKey(const char* serviceName)
{
    return std::string(R"(SYSTEM\CurrentControlSet\Services\)") + serviceName;
}

ServiceConfiguration ReadServiceConfiguration(const std::string& serviceKey)
{
    const std::string key = serviceKey + R"(\Parameters)";
    ServiceConfiguration configuration;
    configuration.WeeklyShortSelfTest = SwitchedOn(key, "WeeklyShortSelfTest");
    configuration.MonthlyExtendedSelfTest = SwitchedOn(key, "MonthlyExtendedSelfTest");
    DWORD size = 0;
    // This first call asks only for the size in bytes, terminator included. With no DriveSet, the
    // two switches are returned alone.
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "DriveSet", RRF_RT_REG_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS)
        return configuration;
    std::vector<char> text(size);
    // An empty string, or a second read that fails, leaves DriveSet unset.
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "DriveSet", RRF_RT_REG_SZ, nullptr,
                     text.data(), &size) == ERROR_SUCCESS &&
        text.front() != '\0')
        configuration.DriveSet = text.data();
    return configuration;
}

} // namespace platform::windows
