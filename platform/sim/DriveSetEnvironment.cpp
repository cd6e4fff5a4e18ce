#include "DriveSetEnvironment.h"

#include "SimulatedDriver.h"

#include <cstdlib>
#include <iostream>

namespace platform::sim {

std::unique_ptr<DiskBackend> DriverFromEnvironment()
{
    const char* file = std::getenv(kDriveSetVariable);
    if (file == nullptr || *file == '\0')
        return nullptr;
    try {
        return std::make_unique<SimulatedDriver>(LoadDriveSet(file), SimulatedDriver::Log::Discard);
    } catch (const LoadError& error) {
        std::cerr << kDriveSetVariable << ": " << error.what()
                  << "\nThe drive set is not used; no drives will be found.\n";
        return nullptr;
    }
}

} // namespace platform::sim
