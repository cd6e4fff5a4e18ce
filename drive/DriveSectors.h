#pragma once
// A drive position's raw S.M.A.R.T. sectors, read with the same requests as ReadDrive, so a
// user can save them and we can replay the drive elsewhere.

#include "mSMARTCall.h"

#include <array>
#include <cstdint>
#include <optional>

using DriveSector = std::array<std::uint8_t, 512>;

struct DriveSectors {
    DriveKind Kind = DriveKind::NotInstalled;
    std::optional<DriveSector> Identify;   // empty when the drive refused the command
    std::optional<DriveSector> Values;
    std::optional<DriveSector> Thresholds;
};

// Never throws; a position without a drive gives Kind NotInstalled and no sectors.
DriveSectors ReadDriveSectors(DriveSlot slot);
