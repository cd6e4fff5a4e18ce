#include "ServiceConfiguration.h"

#include <vector>

namespace platform::windows {

ServiceConfiguration ReadServiceConfiguration(const char* serviceName)
{
    const std::string key =
        std::string(R"(SYSTEM\CurrentControlSet\Services\)") + serviceName + R"(\Parameters)";
    ServiceConfiguration configuration;
    DWORD size = 0;
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "DriveSet", RRF_RT_REG_SZ, nullptr, nullptr,
                     &size) != ERROR_SUCCESS)
        return configuration;
    std::vector<char> text(size);
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), "DriveSet", RRF_RT_REG_SZ, nullptr,
                     text.data(), &size) == ERROR_SUCCESS &&
        text.front() != '\0')
        configuration.DriveSet = text.data();
    return configuration;
}

} // namespace platform::windows
