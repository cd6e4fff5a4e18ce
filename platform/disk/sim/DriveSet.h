#pragma once
// What the simulated disk driver serves: the platform family it pretends to run on and, for
// each of the four positions, the device-map bits and the three sectors of an IDE drive and its
// self-test log, or the identify data, health log and self-test log of an NVMe drive, and a
// switch for each way the driver or the drive can refuse a request.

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

    // Self-tests. The drive tells its capability and the test running where a real one does:
    // an ATA drive in its SMART READ DATA sector (bytes 363 to 376), an NVMe drive in its
    // identify data (OACS, EDSTT) and at the head of its self-test log. A start the drive takes
    // shows there as a test running; an abort as no test running.
    Sector selfTestLog{};                // SMART READ LOG 06h
    NvmeSelfTestLog nvmeSelfTestLog{};   // the Device Self-test log (page 06h)
    bool selfTestLogRefused = false;     // the drive aborts the log's read
    bool nvmeSelfTestLogRefused = false; // the driver refuses the log's query
    bool selfTestStartRefused = false;   // the drive refuses every start and abort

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
