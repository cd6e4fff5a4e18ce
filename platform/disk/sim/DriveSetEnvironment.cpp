#include "DriveSetEnvironment.h"

#include "SimulatedDriver.h"

#include <iostream>

namespace platform::sim {

std::unique_ptr<DiskBackend> DriverFromEnvironment(const ProgramEnvironment& environment)
{
    if (!environment.DriveSet || environment.DriveSet->empty())
        return nullptr;
    const std::string& file = *environment.DriveSet;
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
