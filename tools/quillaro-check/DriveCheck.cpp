/*
 * Turns what is read at each drive position into a DriveCheck, and chooses what to save for the
 * next run. CheckDrives reads every position and leaves out empty ones and CD drives. It makes a
 * bare check for a drive left in standby; any other drive goes through CheckDriveSectors, which
 * decodes the sectors and picks the attribute descriptions, into CheckDrive. CheckDrive compares
 * rows and counters with the saved record only when the serial number matches, then builds the ATA
 * or NVMe verdict. The self-test log is folded into that verdict afterwards.
 */
#include "DriveCheck.h"

#include "AttributeState.h"
#include "DriveDecoding.h"
#include "DriveText.h"
#include "SavedState.h"
#include "ShownAttributes.h"
#include "Temperature.h"
#include "ValueDrops.h"

#include "PositionNames.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <utility>

namespace {

// One entry per record, in the report's order: each takes its name and raw format from the
// definition found by its Id, and RawNumber is the leading number of the formatted text, so
// "2016h+57m" gives "2016".
std::vector<CheckedAttribute> CheckedAttributes(const DriveReport& report,
                                                const DriveDescription& description)
{
    std::vector<CheckedAttribute> attributes;
    for (const SmartAttribute& record : report.Attributes) {
        const AttributeDefinition& definition = description.Definitions[record.Id];
        std::string text = RawValueText(definition, record);
        std::string number = LeadingNumber(text);
        attributes.push_back({record, description.NameOf(record.Id), std::move(text),
                              std::move(number), definition.NormalisedCounts,
                              definition.WorstCounts});
    }
    return attributes;
}

// A count for the verdict: the raw column's leading whole number, 0 for none or a negative one.
std::uint64_t RawCount(const CheckedAttribute& attribute)
{
    std::uint64_t count = 0;
    const std::string& number = attribute.RawNumber;
    // from_chars leaves count untouched when the text does not start with digits or the number
    // overflows 64 bits, so those, an empty text and a leading minus all count as 0.
    std::from_chars(number.data(), number.data() + number.size(), count);
    return count;
}

// The results point into `attributes` (Record by reference, Name as a view of its string), so they
// hold only while that vector lives unchanged; CheckDrive hands them straight to AtaVerdict.
std::vector<JudgedAttribute> Judged(const std::vector<CheckedAttribute>& attributes)
{
    std::vector<JudgedAttribute> judged;
    for (const CheckedAttribute& attribute : attributes)
        judged.push_back({attribute.Record, attribute.Name, RawCount(attribute),
                          attribute.NormalisedCounts, attribute.WorstCounts});
    return judged;
}

// The raw counts of attributes 5 and 187, the first record of each.
DriveCounters AtaCounters(const std::vector<CheckedAttribute>& attributes)
{
    DriveCounters counters;
    for (const CheckedAttribute& attribute : attributes) {
        // Keys are the Ids in decimal, the keys the verdict's growth check looks up; try_emplace
        // keeps the first record of an Id and ignores a repeat.
        if (attribute.Record.Id == 5 || attribute.Record.Id == 187)
            counters.try_emplace(std::to_string(attribute.Record.Id), RawCount(attribute));
    }
    return counters;
}

// smartctl's overall health: the drive's own answer, else no pre-fail attribute failing now.
bool OverallHealthy(const Verdict& verdict, const std::vector<CheckedAttribute>& attributes)
{
    // When the drive answered, its answer alone decides; when it was not asked or refused, only
    // pre-fail attributes failing now make the drive unhealthy, not old-age ones.
    if (!verdict.ByThresholdsAlone)
        return verdict.SelfAssessment == DriveSelfAssessment::Passed;
    return std::ranges::none_of(attributes, [](const CheckedAttribute& attribute) {
        return IsPreFailure(attribute.Record.StatusFlags) &&
               StateOf(attribute.Record, {attribute.NormalisedCounts, attribute.WorstCounts}) ==
                   AttributeState::FailingNow;
    });
}

// The drive's own verdict; registers that say neither PASSED nor FAILING count as no answer,
// as smartctl takes them.
DriveSelfAssessment SelfAssessmentOf(const DriveSectors& sectors)
{
    if (!sectors.SmartStatusAsked)
        return DriveSelfAssessment::NotAsked;
    // A status that was asked for but is absent, or whose registers say neither PASSED nor
    // FAILING, counts as Refused.
    const auto passed =
        sectors.SmartStatus ? SmartStatusPassed(*sectors.SmartStatus) : std::nullopt;
    if (!passed)
        return DriveSelfAssessment::Refused;
    return *passed ? DriveSelfAssessment::Passed : DriveSelfAssessment::Failing;
}

// A drive left in standby: what the last run that read it saved stands for it.
DriveCheck SleepingDrive(DriveSlot position, std::string device, const SavedDrive* previous)
{
    DriveCheck check;
    check.Position = position;
    check.Device = std::move(device);
    // Grade is cleared so that SavedDriveOf keeps the previous record; the serial and series come
    // from it only when one was saved, else they stay empty.
    check.Asleep = true;
    check.Grade = std::nullopt;
    if (previous != nullptr) {
        check.SerialNumber = previous->SerialNumber;
        check.KeptSeries = previous->Series;
    }
    return check;
}

} // namespace

DriveCheck CheckDrive(DriveSlot position, std::string device, const DriveReport& report,
                      const SavedDrive* previous, const DriveDescription* description,
                      DriveSelfAssessment selfAssessment)
{
    // BuiltinDescription runs only when no description is given, with a rotation rate of 0; the
    // pointer then refers to this local, which lives until the function returns.
    const DriveDescription builtin = description ? DriveDescription{} : BuiltinDescription(0);
    if (description == nullptr)
        description = &builtin;
    DriveCheck check;
    check.Position = position;
    check.Kind = report.Kind;
    check.Device = std::move(device);
    check.Model = PrintableDriveText(report.Model);
    check.SerialNumber = PrintableDriveText(report.SerialNumber);
    check.Firmware = PrintableDriveText(report.Firmware);
    if (check.Kind != DriveKind::NvmeDrive) {
        check.ModelFamily = description->ModelFamily;
        check.FirmwareWarning = description->Warning;
    }
    check.Rows = ShownRowsOf(report);
    // An NVMe drive that refused its health log has nothing to grade: no grade beats GOOD.
    check.Grade = check.Kind == DriveKind::NvmeDrive && !report.Health
                      ? std::nullopt
                      : std::optional(RateDriveHealth(check.Rows));
    const bool sameDrive = previous != nullptr && previous->SerialNumber == check.SerialNumber;
    // The saved serial was itself written from a check's printable SerialNumber, so both sides are
    // in the same form; a different drive, or none saved, leaves Dropped empty and passes no
    // earlier counters below.
    if (sameDrive)
        check.Dropped = CheckValueDrops(previous->Lines, check.Rows);
    check.Attributes = CheckedAttributes(report, *description);
    check.Health = report.Health;
    if (check.Kind != DriveKind::NvmeDrive) {
        check.Counters = AtaCounters(check.Attributes);
        const RunFindings run{check.Counters, sameDrive ? &previous->Counters : nullptr,
                              check.Dropped.size()};
        check.Judged = AtaVerdict(selfAssessment, Judged(check.Attributes), run);
        // Reads the finished verdict's SelfAssessment and ByThresholdsAlone, so it must follow
        // AtaVerdict.
        check.Healthy = OverallHealthy(check.Judged, check.Attributes);
    } else {
        // Without the health log the counters stay empty, the verdict is Unknown and Healthy stays
        // unset.
        if (check.Health)
            check.Counters = NvmeCounters(*check.Health);
        const RunFindings run{check.Counters, sameDrive ? &previous->Counters : nullptr,
                              check.Dropped.size()};
        check.Judged = NvmeVerdict(check.Health, run);
        if (check.Health)
            check.Healthy = check.Health->CriticalWarning == 0;
    }
    check.TemperatureCelsius = DriveTemperature(report);
    return check;
}

SavedDrive SavedDriveOf(const DriveCheck& check, const SavedDrive* previous)
{
    // An asleep drive was not read, so its check holds no rows or counters worth saving: the
    // previous record is kept as it was.
    if (check.Asleep && previous != nullptr)
        return *previous;
    // An ungraded drive (an NVMe drive that refused its log) keeps the previous record only when
    // it is the same drive; a new drive is saved afresh.
    if (!check.Grade && previous != nullptr && previous->SerialNumber == check.SerialNumber)
        return *previous;
    // Example: an asleep drive with nothing saved before falls through to here and is saved with
    // its empty serial, no lines and empty counters.
    SavedDrive saved{check.SerialNumber, {}, check.Counters};
    for (const ShownRow& row : check.Rows)
        saved.Lines.push_back(SavedLineOf(row));
    return saved;
}

DriveCheck CheckDriveSectors(DriveSlot position, std::string device, const DriveSectors& sectors,
                             const SavedDrive* previous, const DriveDatabase* database)
{
    const DriveReport report = DecodeDriveReport(sectors);
    const std::uint16_t rotationRate = sectors.Identify ? RotationRate(*sectors.Identify) : 0;
    // NVMe drives, and any drive when no database is given, take the built-in description for the
    // IDENTIFY rotation rate (0 without IDENTIFY data); ATA drives are looked up by trimmed model
    // and firmware.
    const DriveDescription description =
        database != nullptr && sectors.Kind != DriveKind::NvmeDrive
            ? database->Describe(TrimmedDriveText(report.Model), TrimmedDriveText(report.Firmware),
                                 rotationRate)
            : BuiltinDescription(rotationRate);
    DriveCheck check = CheckDrive(position, std::move(device), report, previous, &description,
                                  SelfAssessmentOf(sectors));
    if (sectors.Identify && sectors.Kind != DriveKind::NvmeDrive)
        check.Smart = SmartSupportOf(*sectors.Identify);
    return check;
}

std::vector<DriveCheck> CheckDrives(platform::DiskBackend& disk, const CheckState& saved,
                                    const DriveDatabase* database, bool wake)
{
    std::vector<DriveCheck> checks;
    for (DriveSlot slot = 0; slot < kPositionCount; ++slot) {
        // SMART RETURN STATUS and the self-test log are always asked for; only without `wake` is
        // the power mode checked and a drive in standby left there.
        const DriveSectors sectors = ReadDriveSectors(disk, slot,
                                                      {.AskSmartStatus = true,
                                                       .AskPowerMode = !wake,
                                                       .LeaveStandby = !wake,
                                                       .ReadSelfTestLog = true});
        if (sectors.Kind != DriveKind::IdeDrive && sectors.Kind != DriveKind::NvmeDrive)
            continue; // nothing there, or a CD drive
        const auto previous = saved.find(slot);
        if (sectors.LeftInStandby) {
            checks.push_back(SleepingDrive(slot, DeviceName(disk, slot),
                                           previous != saved.end() ? &previous->second : nullptr));
            continue;
        }
        DriveCheck check =
            CheckDriveSectors(slot, DeviceName(disk, slot), sectors,
                              previous != saved.end() ? &previous->second : nullptr, database);
        // A drive read only in part: its sensor's temperature, where the back end found one.
        if (!check.TemperatureCelsius)
            check.TemperatureCelsius = disk.Notes().At(slot).SensorCelsius;
        // JudgeSelfTestLog adds to the verdict CheckDrive built, so it can run only once that
        // check exists; its finding therefore comes last among the reasons.
        check.SelfTests = SelfTestsOf(sectors);
        if (check.SelfTests && check.SelfTests->log)
            JudgeSelfTestLog(*check.SelfTests->log, check.Judged);
        checks.push_back(std::move(check));
    }
    return checks;
}

std::string DeviceName(const platform::DiskBackend& disk, DriveSlot slot)
{
    if (std::string node = disk.Notes().At(slot).DeviceNode; !node.empty())
        return node;
    std::string name(platform::PositionName(slot));
    // Spaces become '-' and letters lower case, so "Primary Master" becomes "primary-master"; the
    // unsigned char cast keeps tolower defined for bytes above 127.
    std::ranges::transform(name, name.begin(), [](char c) {
        return c == ' ' ? '-' : static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    });
    return name;
}

std::string NothingCheckedReason(const platform::DiskBackend& disk)
{
    const std::string problem = disk.Notes().AccessProblem;
    return problem.empty() ? "no drive at any of the four positions" : problem;
}
