#pragma once
// The switch that puts the simulated driver under a running program:
// QUILLARO_DRIVE_SET=<drive-set file>.

#include "DiskBackend.h"

#include <memory>

namespace platform::sim {

constexpr const char* kDriveSetVariable = "QUILLARO_DRIVE_SET";

// The simulated driver serving the named drive set; nullptr when the variable is unset or
// empty, or when the file is unusable, in which case the reason goes to stderr.
std::unique_ptr<DiskBackend> DriverFromEnvironment();

} // namespace platform::sim
