#pragma once
// The switch that puts the simulated driver under a running program:
// QUILLARO_DRIVE_SET=<drive-set file>.

#include "DiskBackend.h"
#include "ProgramEnvironment.h"

#include <memory>

namespace platform::sim {

// The simulated driver serving the environment's drive set; nullptr when the variable is unset
// or empty. An unusable file gives a driver with no drives, and the reason goes to stderr.
std::unique_ptr<DiskBackend> DriverFromEnvironment(const ProgramEnvironment& environment);

} // namespace platform::sim
