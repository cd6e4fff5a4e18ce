#include "DiskBackend.h"
#include "sim/DriveSetEnvironment.h"

#ifdef _WIN32
#include "windows/WindowsDiskBackend.h"
#else
#include "LinuxDiskBackend.h"
#endif

namespace platform {

std::unique_ptr<DiskBackend> MachineDiskBackend(const ProgramEnvironment& environment)
{
    // A drive set named in the environment stands in for the machine's disks.
    if (auto simulated = sim::DriverFromEnvironment(environment))
        return simulated;
#ifdef _WIN32
    return std::make_unique<WindowsDiskBackend>();
#else
    return std::make_unique<LinuxDiskBackend>();
#endif
}

} // namespace platform
