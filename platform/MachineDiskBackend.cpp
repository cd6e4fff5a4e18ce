#include "DiskBackend.h"
#include "LinuxDiskBackend.h"
#include "sim/DriveSetEnvironment.h"

namespace platform {

std::unique_ptr<DiskBackend> MachineDiskBackend()
{
    // A drive set named in the environment stands in for the machine's disks.
    if (auto simulated = sim::DriverFromEnvironment())
        return simulated;
    return std::make_unique<LinuxDiskBackend>();
}

} // namespace platform
