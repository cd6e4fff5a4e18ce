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
    DriveSet drives;
    try {
        drives = LoadDriveSet(file);
    } catch (const LoadError& error) {
        // Asked for a simulation, the user never gets the machine's disks instead.
        std::cerr << kDriveSetVariable << ": " << error.what() << "\nNo drives will be found.\n";
    }
    return std::make_unique<SimulatedDriver>(std::move(drives), SimulatedDriver::Log::Discard);
}

} // namespace platform::sim
