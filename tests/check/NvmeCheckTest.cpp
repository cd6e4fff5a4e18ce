// NVMe drives in the check: QEMU's recorded controllers and a worn drive (the NVMe drive set),
// their verdicts, lines and series, the series' figures against nvme-cli's decoding of the same
// health logs.

#include "CheckLine.h"
#include "CheckStatus.h"
#include "DriveCheck.h"
#include "DriveText.h"
#include "MissingHealthLog.h"
#include "TextfileMetrics.h"

#include "sim/SimulatedDriver.h"

#include "ScratchFolder.h"
#include "TextLines.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

namespace fs = std::filesystem;

DriveReport ReadSetDrive(const platform::sim::DriveSet& set, DriveSlot slot)
{
    platform::sim::SimulatedDriver driver(set, platform::sim::SimulatedDriver::Log::Discard);
    return ReadDrive(driver, slot);
}

DriveReport ReadNvmeSetDrive(DriveSlot slot)
{
    const DriveReport report = ReadSetDrive(platform::sim::LoadDriveSet(QUILLARO_NVME_SET), slot);
    EXPECT_EQ(report.Kind, DriveKind::NvmeDrive);
    return report;
}

DriveCheck CheckNvmeSetDrive(DriveSlot slot)
{
    return CheckDrive(slot, "/dev/nvme" + std::to_string(slot), ReadNvmeSetDrive(slot), nullptr);
}

// What the next run reads of `check` from the state file this run writes.
SavedDrive SavedAndReadBack(const DriveCheck& check)
{
    const CheckState state{{check.Position, SavedDriveOf(check, nullptr)}};
    const std::optional<CheckState> read = ReadCheckState(testsupport::TextLines(CheckStateText(state)));
    EXPECT_TRUE(read);
    return read ? read->at(check.Position) : SavedDrive{};
}

// The figure of the series `metric` with these labels in the textfile; -1 when it is missing.
long long Series(const std::string& text, const std::string& metric, const std::string& disk,
                 int smartId)
{
    const std::string start = "\n" + metric + "{disk=\"" + disk + "\",type=\"nvme\",smart_id=\"" +
                              std::to_string(smartId) + "\",source=\"quillaro\"} ";
    const std::size_t at = ("\n" + text).find(start);
    return at == std::string::npos ? -1 : std::stoll(text.substr(at + start.size() - 1));
}

// nvme-cli writes the 128-bit counters as decimal strings, the one-byte fields as numbers.
long long Field(const nlohmann::json& log, const char* name)
{
    const nlohmann::json& field = log.at(name);
    return field.is_string() ? std::stoll(field.get<std::string>()) : field.get<long long>();
}

TEST(NvmeCheck, SeriesCarryTheHealthLogAsNvmeCliReadsIt)
{
    for (const auto& [slot, folder] :
         {std::pair{0, "qemu-7.2-plain"}, std::pair{2, "qemu-7.2-warning-property"}}) {
        SCOPED_TRACE(folder);
        const DriveCheck check = CheckNvmeSetDrive(slot);
        const std::string text = TextfileMetrics(std::vector{check});
        const nlohmann::json log = nlohmann::json::parse(
            std::ifstream(fs::path(QUILLARO_NVME_DATA_DIR) / folder / "nvme-smart-log.json"));
        const std::string disk = check.Device;
        struct Expected {
            const char* metric;
            int smartId;
            long long value;
        };
        for (const Expected& e : {
                 Expected{"critical_warning", 0, Field(log, "critical_warning")},
                 {"temperature_celsius", 194, Field(log, "temperature") - 273},
                 {"available_spare", 3, Field(log, "avail_spare")},
                 {"available_spare_threshold", 4, Field(log, "spare_thresh")},
                 {"percentage_used", 5, Field(log, "percent_used")},
                 {"data_units_read", 32, Field(log, "data_units_read")},
                 {"data_units_written", 48, Field(log, "data_units_written")},
                 {"power_cycle_count", 12, Field(log, "power_cycles")},
                 {"power_on_hours", 9, Field(log, "power_on_hours")},
                 {"unsafe_shutdowns", 144, Field(log, "unsafe_shutdowns")},
                 {"media_and_data_integrity_errors", 160, Field(log, "media_errors")},
                 {"error_information_log_entries", 176, Field(log, "num_err_log_entries")},
             }) {
            const std::string metric = "smartmon_" + std::string(e.metric) + "_raw_value";
            EXPECT_EQ(Series(text, metric, disk, e.smartId), e.value) << metric << "\n" << text;
        }
        // An NVMe drive has no normalised values: no _value, _worst or _threshold series.
        for (const std::string& line : testsupport::TextLines(text)) {
            if (line.starts_with("smartmon_") && !line.starts_with("smartmon_device_")) {
                EXPECT_NE(line.find("_raw_value{"), std::string::npos) << line;
            }
        }
        EXPECT_NE(text.find("smartmon_device_info{disk=\"" + disk +
                            "\",type=\"nvme\",vendor=\"\",product=\"\",revision=\"\","
                            "lun_id=\"\",model_family=\"\",device_model=\"QEMU NVMe Ctrl\""),
                  std::string::npos)
            << text;
    }
}

// A set critical-warning bit is critical, and the drive is unhealthy by its own verdict.
TEST(NvmeCheck, VerdictLineAndHealth)
{
    struct Case {
        DriveSlot slot;
        CheckStatus status;
        bool healthy;
        const char* line;
    };
    for (const Case& c : {
             Case{0, CheckStatus::Ok, true,
                  "Primary Master: /dev/nvme0, QEMU NVMe Ctrl, serial QLR-NVME-0001, OK, grade GOOD, "
                  "50 \u00b0C, no value dropped"},
             // Spare below its threshold, 120 % of its endurance used.
             {1, CheckStatus::Critical, false,
              "Primary Slave: /dev/nvme1, Quillaro Worn NVMe Example, serial QLR-WORN-0002, "
              "CRITICAL (critical warning 0x01, 120 % of its rated endurance used), grade "
              "CRITICAL, 37 \u00b0C, no value dropped"},
             // QEMU's reliability bit.
             {2, CheckStatus::Critical, false,
              "Secondary Master: /dev/nvme2, QEMU NVMe Ctrl, serial QLR-NVME-0002, CRITICAL "
              "(critical warning 0x04), grade CRITICAL, 50 \u00b0C, no value dropped"},
         }) {
        SCOPED_TRACE(c.slot);
        const DriveCheck check = CheckNvmeSetDrive(c.slot);
        EXPECT_EQ(StatusOf(check), c.status);
        EXPECT_EQ(check.Healthy, c.healthy);
        EXPECT_EQ(CheckLine(check), c.line);
    }
}

// A run compares a drive only with what the last run saved of that very drive: another serial
// number at the position is a replaced disk, or positions moved up by a new NVMe drive.
TEST(NvmeCheck, ADriveIsNeverComparedWithAnotherDrivesSavedValues)
{
    // Beside QEMU's plain drive the worn one has a warning bit, no life left and errors logged.
    const SavedDrive plain = SavedAndReadBack(CheckNvmeSetDrive(0));
    const DriveReport worn = ReadNvmeSetDrive(1);
    EXPECT_EQ(CheckDrive(0, "/dev/nvme0", worn, &plain).Dropped, std::vector<std::string>{});

    SavedDrive sameSerial = plain;
    sameSerial.SerialNumber = TrimmedDriveText(worn.SerialNumber);
    EXPECT_EQ(CheckDrive(0, "/dev/nvme0", worn, &sameSerial).Dropped,
              (std::vector<std::string>{"CRITICAL WARNING", "LIFE LEFT", "MEDIA/DATA INTEGRITY ERRORS",
                                        "ERROR LOG ENTRIES"}));
}

// Counters of the health log are 128 bits wide and held at 2^64 - 1: from 2^63 up they are
// saved and read back as the very figures they were, so a drive that stays as it is warns of
// nothing at the next run.
TEST(NvmeCheck, CountersFromTwoToTheSixtyThirdUpDropNothingWhenReadAgain)
{
    std::istringstream text("[Primary Master]\nnvme\n"
                            "nvme-identify-file = qemu-7.2-plain/id-ctrl.bin\n"
                            "health-log-file = qemu-7.2-plain/smart-log.bin\n"
                            "health-log @ 160 = 00 00 00 00 00 00 00 00 01\n" // media errors 2^64
                            "health-log @ 176 = 00 00 00 00 00 00 00 80\n");  // log entries 2^63
    const DriveReport report = ReadSetDrive(
        platform::sim::ParseDriveSet(text, "wide counters", QUILLARO_NVME_DATA_DIR), 0);
    ASSERT_TRUE(report.Health);
    EXPECT_EQ(report.Health->MediaErrors, 18446744073709551615u);
    EXPECT_EQ(report.Health->ErrorLogEntries, 9223372036854775808u);

    const DriveCheck first = CheckDrive(0, "/dev/nvme0", report, nullptr);
    const SavedDrive saved = SavedAndReadBack(first);
    EXPECT_EQ(CheckDrive(0, "/dev/nvme0", report, &saved).Dropped, std::vector<std::string>{});
}

// A drive set that takes an NVMe drive from a blob, as quillaro-dump --save-blob writes it,
// holds that NVMe drive at the position, with or without the presence switch.
TEST(NvmeCheck, ADriveSetsNvmeBlobIsThatNvmeDrive)
{
    const platform::sim::SimulatedPosition worn =
        platform::sim::LoadDriveSet(QUILLARO_NVME_SET).positions[1];
    platform::sim::Blob blob;
    blob.nvme = platform::sim::NvmeBlob{worn.nvmeIdentify, worn.healthLog};
    const std::vector<std::uint8_t> bytes = platform::sim::EncodeBlob(blob);
    testsupport::ScratchFolder scratch;
    std::ofstream(scratch.path() / "worn.blob", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));

    for (const char* heading : {"[Primary Master]\n", "[Primary Master]\npresent\n"}) {
        SCOPED_TRACE(heading);
        std::istringstream text(std::string(heading) + "blob = worn.blob\n");
        const DriveReport report =
            ReadSetDrive(platform::sim::ParseDriveSet(text, "blob set", scratch.path()), 0);
        EXPECT_EQ(report.Kind, DriveKind::NvmeDrive);
        EXPECT_EQ(TrimmedDriveText(report.Model), "Quillaro Worn NVMe Example");
        const DriveCheck check = CheckDrive(0, "/dev/nvme0", report, nullptr);
        EXPECT_EQ(StatusOf(check), CheckStatus::Critical);
        EXPECT_EQ(check.Healthy, false);
    }
}

// Without its health log (the NVMe helper missing) an NVMe drive has no grade: its health is
// unknown, it gives no grade series, and what was saved of it stays for the next run, so that a
// value that dropped meanwhile still shows then.
TEST(NvmeCheck, ADriveWithoutItsHealthLogIsUngradedAndKeepsItsSavedValues)
{
    std::istringstream text("platform = nt\n[Primary Master]\nnvme\nhealth-log-refused\n"
                            "nvme-identify-file = qemu-7.2-plain/id-ctrl.bin\n");
    platform::sim::SimulatedDriver driver(
        platform::sim::ParseDriveSet(text, "unread log", QUILLARO_NVME_DATA_DIR),
        platform::sim::SimulatedDriver::Log::Discard);
    const DriveReport report = ReadDrive(driver, 0);
    ASSERT_EQ(report.Kind, DriveKind::NvmeDrive);
    const SavedDrive saved{TrimmedDriveText(report.SerialNumber), {"AVAILABLE SPARE=100"}, {}};
    const DriveCheck check = CheckDrive(0, "/dev/nvme0", report, &saved);

    EXPECT_EQ(check.Grade, std::nullopt);
    EXPECT_EQ(StatusOf(check), CheckStatus::Unknown);
    EXPECT_EQ(CheckLine(check), "Primary Master: /dev/nvme0, QEMU NVMe Ctrl, serial QLR-NVME-0001, "
                                "health unknown, temperature unknown, no value dropped");
    EXPECT_EQ(TextfileMetrics(std::vector{check}).find("quillaro_health_grade{"),
              std::string::npos);
    EXPECT_EQ(SavedDriveOf(check, &saved), saved);
    EXPECT_EQ(SavedDriveOf(check, nullptr).Lines, std::vector<std::string>{});
}

// Why such a drive's health is unknown, as its line on stderr says: what the back end noted of
// the position (an NVMe drive read through sysfs without its helper) and why it could not reach
// the drive, else that the drive refused its log. The check reads every position before it
// says so: the problem the back end met last, at another position, is not this drive's.
TEST(NvmeCheck, AnUnreadHealthLogIsExplainedByTheBackEndsNotes)
{
    const std::string noHelper = "no permission for NVMe admin commands: cannot start the helper "
                                 "/opt/q/quillaro-nvme-helper (No such file or directory)";
    const std::string noAtaHelper = "no permission for ATA pass-through: cannot start the helper "
                                    "/opt/q/quillaro-ata-helper (No such file or directory)";
    const std::string noAnswer = "the drive at position 1 did not answer within 15000 ms";
    const struct {
        const char* what;
        int position;
        std::string shortfall;     // as the back end noted it at the position
        std::string accessProblem; // what stood in the way there
        std::string latestProblem; // the back end's latest, at whichever position
        std::string line;
    } cases[] = {
        {"without the helper", 3, "health log needs the NVMe helper", noHelper, noHelper,
         "Secondary Slave: health log needs the NVMe helper; " + noHelper},
        {"without the helper, an ATA drive read later without its own", 0,
         "health log needs the NVMe helper", noHelper, noAtaHelper,
         "Primary Master: health log needs the NVMe helper; " + noHelper},
        {"refused, nothing noted", 0, "", "", "",
         "Primary Master: health log refused by the drive"},
        {"refused, a problem at another position", 0, "", "", noAtaHelper,
         "Primary Master: health log refused by the drive"},
        {"a drive that did not answer in time", 1, "", noAnswer, noAnswer,
         "Primary Slave: health log refused by the drive; " + noAnswer},
    };
    for (const auto& c : cases) {
        platform::DriveReadNotes notes;
        notes.AccessProblem = c.latestProblem;
        notes.Positions.resize(4);
        platform::PositionNote& note = notes.Positions[static_cast<std::size_t>(c.position)];
        note.Shortfall = c.shortfall;
        note.AccessProblem = c.accessProblem;
        EXPECT_EQ(MissingHealthLogLine(notes, c.position), c.line) << c.what;
    }
}

} // namespace
