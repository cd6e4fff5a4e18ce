#pragma once
// What the simulated disk driver serves: the platform family it pretends to run on and, for
// each of the four positions, the device-map bits and the three sectors of an IDE drive, or
// the identify data and health log of an NVMe drive, and a switch for each way the driver or
// the drive can refuse a request.

#include "Blob.h"
#include "Win32Types.h"

#include <array>
#include <filesystem>

namespace platform::sim {

struct SimulatedPosition {
    bool present = false; // device-map bit 0-3
    bool atapi = false;   // device-map bit 4-7

    Sector identify{};
    Sector values{};
    Sector thresholds{};

    // An NVMe drive: the driver reports no S.M.A.R.T. capabilities and answers the storage
    // driver's NVMe queries; the device opens without a device-map bit.
    bool nvme = false;
    NvmeIdentifyData nvmeIdentify{};
    NvmeHealthLog healthLog{};

    bool cannotOpen = false;
    bool versionQueryFails = false;
    bool enableRefused = false;
    bool identifyRefused = false;
    bool valuesRefused = false;
    bool thresholdsRefused = false;
    bool nvmeIdentifyRefused = false;
    bool healthLogRefused = false;

    // An ATA drive's own verdict (SMART RETURN STATUS answers PASSED unless it fails or
    // refuses) and its power mode (CHECK POWER MODE answers active unless it sleeps).
    bool smartFailing = false;
    bool smartStatusRefused = false;
    bool standby = false;
    bool idle = false;
    bool powerModeRefused = false;

    friend bool operator==(const SimulatedPosition&, const SimulatedPosition&) = default;
};

struct DriveSet {
    // What GetVersionExA reports: VER_PLATFORM_WIN32_NT or VER_PLATFORM_WIN32_WINDOWS (9x).
    DWORD platformId = VER_PLATFORM_WIN32_NT;
    std::array<SimulatedPosition, kPositionCount> positions{};

    friend bool operator==(const DriveSet&, const DriveSet&) = default;
};

// A present drive (an NVMe drive for an NVMe blob) answering with the blob's sectors; a
// section the blob lacks is refused, as the drive it was captured from did not give it.
SimulatedPosition PositionFromBlob(const Blob& blob);

// Reads a drive-set file (format in doc/driveset.md). Blob paths are relative to the file's
// folder. Throws LoadError whose what() is "<file>:<line>: <message>".
DriveSet LoadDriveSet(const std::filesystem::path& path);

// The same from text already in memory; `name` labels messages, `folder` anchors blob paths.
DriveSet ParseDriveSet(std::istream& text, const std::string& name,
                       const std::filesystem::path& folder);

// The position named (PositionNames.h); -1 for a name that is none of them (any case).
int PositionFromName(std::string_view name);

} // namespace platform::sim
