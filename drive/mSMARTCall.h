#pragma once
// mSMARTCall, the drive-access module: reading one drive position (ReadDrive) for its identify
// data, S.M.A.R.T. attribute values and thresholds, or an NVMe drive's identify data and health
// log. Its records and constants are mSMARTDef's.

#include "DiskBackend.h"
#include "NvmeHealth.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// 0 Primary Master, 1 Primary Slave, 2 Secondary Master, 3 Secondary Slave.
using DriveSlot = std::int32_t;

enum class DriveKind : std::uint8_t {
    NotInstalled = 0,
    IdeDrive = 1,
    AtapiDrive = 2,
    NvmeDrive = 3, // read through the storage driver's NVMe queries, not S.M.A.R.T. commands
};

struct SmartAttribute {
    std::uint8_t Id = 0;
    std::string Name;
    std::uint8_t CurrentValue = 0;
    std::uint8_t Threshold = 0;
    std::uint8_t WorstValue = 0;
    std::uint16_t StatusFlags = 0;
    std::uint64_t RawValue = 0; // the entry's six raw bytes, little-endian; its meaning is the id's
    std::uint8_t Reserved = 0;  // the entry's last byte, which some raw formats take in
    // The name table lacks the id: Name is "Unknown value (id)", and the window and the check
    // leave the record out.
    bool NameUnknown = false;

    friend bool operator==(const SmartAttribute&, const SmartAttribute&) = default;
};

// Texts are the drive's bytes, character pairs put right, untrimmed (NULs included). An NVMe
// drive fills the texts and its health log; geometry and attributes are an ATA drive's.
struct DriveReport {
    DriveKind Kind = DriveKind::NotInstalled;
    std::string SerialNumber;
    std::string Model;
    std::string Firmware;
    std::int32_t Cylinders = 0;
    std::int32_t Heads = 0;
    std::int32_t SectorsPerTrack = 0;
    std::uint8_t AttributeCount = 0;
    std::vector<SmartAttribute> Attributes;
    std::optional<NvmeHealth> Health{}; // none when the NVMe drive refused the log

    friend bool operator==(const DriveReport&, const DriveReport&) = default;
};

// Opens the position's device, asks the driver for the device map, enables S.M.A.R.T., reads
// identify data, attribute values and thresholds, and closes the device. A device whose driver
// offers no S.M.A.R.T. capabilities but answers the NVMe identify query is read as an NVMe
// drive instead: identify data and health log, never an ATA command. Never throws: every
// failure shows as an empty or NotInstalled report. The driver is reached through `disk`, the
// back end main() built (the machine's own, or a simulated driver); the read keeps nothing of
// it, nor anything else, between calls.
DriveReport ReadDrive(platform::DiskBackend& disk, DriveSlot slot);
