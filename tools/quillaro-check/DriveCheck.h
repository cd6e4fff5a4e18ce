#pragma once
// One drive's check: its verdict (DriveVerdict.h), its grade by the window's rating, the values
// that dropped since the saved run by the window's drop rule, and what the metrics and the
// printed line need.

#include "CheckState.h"
#include "DriveDatabase.h"
#include "DriveVerdict.h"
#include "DriveSectors.h"
#include "IdentifyFeatures.h"
#include "HealthRating.h"
#include "SelfTests.h"
#include "mSMARTCall.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// An attribute record as smartctl shows it, by the drive database (or its defaults): its name,
// its RAW_VALUE column and the number the column starts with.
struct CheckedAttribute {
    SmartAttribute Record;
    std::string Name;
    std::string RawText;   // "2016h+57m"
    std::string RawNumber; // "2016", what smartmon's raw_value series carry
    bool NormalisedCounts = true; // false where the raw format takes in the normalised bytes
    bool WorstCounts = true;
};

struct DriveCheck {
    DriveSlot Position = 0;
    DriveKind Kind = DriveKind::IdeDrive; // an ATA drive, or an NVMe drive
    std::string Device; // "/dev/sda", or the position's name where no node is known
    std::string Model;  // the texts trimmed, their unprintable bytes as '?'
    std::string SerialNumber;
    std::string Firmware;
    std::string ModelFamily;     // the drive database's, empty when it knows the drive not
    std::string FirmwareWarning; // the database entry's warning, if any
    std::optional<SmartSupport> Smart; // an ATA drive's, from its IDENTIFY data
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
    // The drive's self-tests: what it runs, the test running now and its log, which the verdict
    // counts; none when the drive answered no self-test query.
    std::optional<DriveSelfTests> SelfTests;
    // An ATA drive found in standby and left so: nothing above was read but its position and
    // device; its series are those the last run that read it wrote (TextfileMetrics.h).
    bool Asleep = false;
    std::vector<std::string> KeptSeries;
};

// `previous` is what the last run saved at this position: values are compared only when it
// held the same drive (by serial number). `description` names the attributes and formats their
// raw values; none: Quillaro's built-in defaults.
// `selfAssessment` is the drive's answer to SMART RETURN STATUS (an ATA drive's).
DriveCheck CheckDrive(DriveSlot position, std::string device, const DriveReport& report,
                      const SavedDrive* previous, const DriveDescription* description = nullptr,
                      DriveSelfAssessment selfAssessment = DriveSelfAssessment::NotAsked);

// As above, from the sectors of the drive's read: the database entry is looked up by the model
// and firmware, and what IDENTIFY says beyond the report (rotation rate, S.M.A.R.T. support)
// and the drive's SMART RETURN STATUS, when it was asked, are taken in. No database: the
// built-in defaults.
DriveCheck CheckDriveSectors(DriveSlot position, std::string device, const DriveSectors& sectors,
                             const SavedDrive* previous, const DriveDatabase* database);

// Every drive at the four positions (CD drives left out), each compared with what `saved` holds
// for its position; each ATA drive is asked its SMART RETURN STATUS. A drive whose own reading
// gives no temperature takes its sensor's, as the back end's notes give it.
// Unless `wake`, each ATA drive is first asked its power mode and one in standby is left so
// (as `smartd -n standby`): its check is Asleep. Each drive read is asked its self-tests after
// its health, and its verdict counts its self-test log (JudgeSelfTestLog).
std::vector<DriveCheck> CheckDrives(platform::DiskBackend& disk, const CheckState& saved,
                                    const DriveDatabase* database, bool wake = false);

// The drive's node as the back end names it ("/dev/sda"); else the position's name as a label
// value ("primary-master").
std::string DeviceName(const platform::DiskBackend& disk, DriveSlot slot);

// Why the back end read no drive: its own reason (no permission, the Windows disk service that
// is missing, ...), else that there is none.
std::string NothingCheckedReason(const platform::DiskBackend& disk);

// What to save of the drive for the next run. A drive that could not be graded or was left
// asleep keeps what `previous` saved of it, so that a value that dropped meanwhile still shows
// when it is read again.
SavedDrive SavedDriveOf(const DriveCheck& check, const SavedDrive* previous);
