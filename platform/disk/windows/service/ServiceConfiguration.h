#pragma once
// The disk service's own configuration: values under its key's Parameters, which only
// administrators (and the system) may write.
//   DriveSet  REG_SZ  a drive-set file the service answers from in place of the machine's
//                     disks; for tests only, and never named by a client

#include <windows.h>

#include <optional>
#include <string>

namespace platform::windows {

struct ServiceConfiguration {
    std::optional<std::string> DriveSet;
};

// The configuration of the service `serviceName` as the registry holds it now.
ServiceConfiguration ReadServiceConfiguration(const char* serviceName);

} // namespace platform::windows
