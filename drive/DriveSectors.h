#pragma once
// The read sequence: one position's device opened, the version query and device map, the
// enable command, then identify, attribute values and thresholds, the device closed. ReadDrive
// decodes the sectors it returns; quillaro-dump saves them for a bug report.

#include "DiskBackend.h"
#include "mSMARTCall.h"
#include "mSMARTDef.h"

#include <optional>

struct DriveSectors {
    DriveKind Kind = DriveKind::NotInstalled;
    std::optional<Sector> Identify; // empty when the drive refused the command
    std::optional<Sector> Values;
    std::optional<Sector> Thresholds;
};

// Never throws; a position without a drive gives Kind NotInstalled and no sectors.
DriveSectors ReadDriveSectors(platform::DiskBackend& disk, DriveSlot slot);
