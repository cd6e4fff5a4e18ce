#include "DiskBackend.h"
#include "sim/DriveSetEnvironment.h"

#ifdef _WIN32
#include "ServiceDiskBackend.h"
#include "ServiceFallbackBackend.h"
#include "windows/DiskServicePipe.h"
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
    // The disks themselves where this process may open them, else through the disk service.
    return std::make_unique<diskservice::ServiceFallbackBackend>(
        std::make_unique<WindowsDiskBackend>(),
        std::make_unique<diskservice::ServiceDiskBackend>(
            [](DWORD& error) { return windows::ConnectToDiskService(error); }));
#else
    return std::make_unique<LinuxDiskBackend>();
#endif
}

} // namespace platform
