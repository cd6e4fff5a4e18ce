#pragma once
// One drive's check: its verdict (DriveVerdict.h), its grade by the window's rating, the values
// that dropped since the saved run by the window's drop rule, and what the metrics and the
// printed line need.

#include "CheckState.h"
#include "DriveVerdict.h"
#include "HealthRating.h"
#include "mSMARTCall.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An attribute record with smartctl's name for it and its raw value as smartctl reads the raw
// bytes.
struct CheckedAttribute {
    SmartAttribute Record;
    std::string Name;
    std::uint64_t RawValue = 0;
};

struct DriveCheck {
    DriveSlot Position = 0;
    DriveKind Kind = DriveKind::IdeDrive; // an ATA drive, or an NVMe drive
    std::string Device; // "/dev/sda", or the position's name where no node is known
    std::string Model;  // the texts trimmed, their unprintable bytes as '?'
    std::string SerialNumber;
    std::string Firmware;
    Verdict Judged;
    // The window's rating, shown for information; none: an NVMe drive without its log.
    std::optional<HealthGrade> Grade = HealthGrade::GOOD;
    // The overall health as smartctl reports it: an ATA drive's own SMART RETURN STATUS, else no
    // pre-failure attribute failing now; for an NVMe drive, no critical-warning bit set. None
    // for an NVMe drive that refused its health log.
    std::optional<bool> Healthy;
    DriveCounters Counters; // what the next run compares with
    std::optional<std::int32_t> TemperatureCelsius;
    std::vector<std::string> Dropped;         // the names of the values that dropped, in row order
    std::vector<ShownRow> Rows;               // the rows the window grades and saves
    std::vector<CheckedAttribute> Attributes; // an ATA drive's every record, for the metrics
    std::optional<NvmeHealth> Health;         // an NVMe drive's health log
};

// `previous` is what the last run saved at this position: values are compared only when it
// held the same drive (by serial number).
DriveCheck CheckDrive(DriveSlot position, std::string device, const DriveReport& report,
                      const SavedDrive* previous);

// Every drive at the four positions (CD drives left out), each compared with what `saved` holds
// for its position. A drive whose own reading gives no temperature takes its sensor's, as the
// back end's notes give it.
std::vector<DriveCheck> CheckDrives(platform::DiskBackend& disk, const CheckState& saved);

// Why the back end read no drive: its own reason (no permission, the Windows disk service that
// is missing, ...), else that there is none.
std::string NothingCheckedReason(const platform::DiskBackend& disk);

// What to save of the drive for the next run. A drive that could not be graded keeps what
// `previous` saved of it, so that a value that dropped meanwhile still shows when it is read again.
SavedDrive SavedDriveOf(const DriveCheck& check, const SavedDrive* previous);
