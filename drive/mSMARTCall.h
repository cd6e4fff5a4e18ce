#pragma once
// mSMARTCall, the drive-access module: reading one drive position (ReadDrive) for its identify
// data, S.M.A.R.T. attribute values and thresholds. Its records and constants are mSMARTDef's.

#include "DiskBackend.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// 0 Primary Master, 1 Primary Slave, 2 Secondary Master, 3 Secondary Slave.
using DriveSlot = std::int32_t;

enum class DriveKind : std::uint8_t { NotInstalled = 0, IdeDrive = 1, AtapiDrive = 2 };

struct SmartAttribute {
    std::uint8_t Id = 0;
    std::string Name;
    std::uint8_t CurrentValue = 0;
    std::uint8_t Threshold = 0;
    std::uint8_t WorstValue = 0;
    std::uint16_t StatusFlags = 0;

    friend bool operator==(const SmartAttribute&, const SmartAttribute&) = default;
};

using AttributeRawBytes = std::array<std::uint8_t, 6>;

// Texts are the drive's bytes, character pairs put right, untrimmed (NULs included).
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
    // Each record's six raw bytes, least significant first, at the index of its record in
    // Attributes. The window shows none of them; the console check reads them.
    std::vector<AttributeRawBytes> RawBytes;

    friend bool operator==(const DriveReport&, const DriveReport&) = default;
};

// Opens the position's device, asks the driver for the device map, enables S.M.A.R.T., reads
// identify data, attribute values and thresholds, and closes the device. Never throws: every
// failure shows as an empty or NotInstalled report. The driver is reached through `disk`, the
// back end main() built (the machine's own, or a simulated driver); the read keeps nothing of
// it, nor anything else, between calls.
DriveReport ReadDrive(platform::DiskBackend& disk, DriveSlot slot);
