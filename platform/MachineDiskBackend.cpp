#include "DiskBackend.h"
#include "LinuxDiskBackend.h"

namespace platform {

std::unique_ptr<DiskBackend> MachineDiskBackend()
{
    return std::make_unique<LinuxDiskBackend>();
}

} // namespace platform
