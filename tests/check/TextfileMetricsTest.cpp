// The textfile of metrics for a real drive: smartmon's names, HELP and TYPE lines and labels.

#include "TextfileMetrics.h"
#include "DriveDecoding.h"
#include "sim/Blob.h"

#include "TextLines.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <regex>
#include <vector>

namespace {

// Decodes a recorded real drive's blob as an IDE drive from its identify, values and thresholds.
// It checks the result at position 0 under the given device name.
DriveCheck RealDriveCheck(const std::string& name, const std::string& device)
{
    const platform::sim::Blob blob =
        platform::sim::LoadBlob(std::filesystem::path(QUILLARO_REAL_DRIVES_DIR) / name / "blob");
    const DriveReport report =
        DecodeDriveReport({DriveKind::IdeDrive, blob.identify, blob.values, blob.thresholds});
    return CheckDrive(0, device, report, nullptr);
}

using testsupport::TextLines;

// The newline added in front lets the first line match, and the newline required behind makes only
// whole lines match. The text's last line must therefore end with a newline.
bool HasLine(const std::string& text, const std::string& line)
{
    return ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

// The series labels come in a fixed order (disk, type="sat", smart_id where there is one, then
// source last), and the expected lines match that order exactly.
TEST(TextfileMetrics, CarriesSmartmonSeriesForARealDrive)
{
    const std::string text =
        TextfileMetrics(std::vector{RealDriveCheck("ST9100821AS--3.CME", "/dev/sda")});
    for (const char* line : {
             "# HELP smartmon_temperature_celsius_raw_value SMART metric "
             "temperature_celsius_raw_value",
             "# TYPE smartmon_temperature_celsius_raw_value gauge",
             "smartmon_temperature_celsius_raw_value{disk=\"/dev/"
             "sda\",type=\"sat\",smart_id=\"194\","
             "source=\"quillaro\"} 34",
             "smartmon_power_on_hours_raw_value{disk=\"/dev/sda\",type=\"sat\",smart_id=\"9\","
             "source=\"quillaro\"} 4377",
             "smartmon_reallocated_sector_ct_value{disk=\"/dev/sda\",type=\"sat\",smart_id=\"5\","
             "source=\"quillaro\"} 100",
             "smartmon_reallocated_sector_ct_threshold{disk=\"/dev/"
             "sda\",type=\"sat\",smart_id=\"5\","
             "source=\"quillaro\"} 36",
             "smartmon_airflow_temperature_cel_worst{disk=\"/dev/"
             "sda\",type=\"sat\",smart_id=\"190\","
             "source=\"quillaro\"} 47",
             "smartmon_device_info{disk=\"/dev/sda\",type=\"sat\",vendor=\"\",product=\"\","
             "revision=\"\",lun_id=\"\",model_family=\"\",device_model=\"ST9100821AS\","
             "serial_number=\"5NJ0R13A\",firmware_version=\"3.CME\",source=\"quillaro\"} 1",
             // Healthy although attribute 4 is at its threshold: an old-age attribute, which
             // smartctl does not count against the drive either.
             "smartmon_device_smart_healthy{disk=\"/dev/sda\",type=\"sat\",source=\"quillaro\"} 1",
             // The verdict: Start_Stop_Count failing now, an old-age attribute, is a warning;
             // the window's grade is CRITICAL.
             "quillaro_health_status{disk=\"/dev/sda\",source=\"quillaro\"} 1",
             "quillaro_health_grade{disk=\"/dev/sda\",source=\"quillaro\"} 3",
             "quillaro_value_dropped{disk=\"/dev/sda\",source=\"quillaro\"} 0",
         })
        EXPECT_TRUE(HasLine(text, line)) << line << "\nin:\n" << text;
}

// node_exporter refuses a file that names a metric's HELP or TYPE twice or splits its series.
TEST(TextfileMetrics, EachMetricHasOneBlockWhateverTheDrives)
{
    // With two drives, every metric the two drives share must keep both drives' series under a
    // single HELP and TYPE.
    const std::string text =
        TextfileMetrics(std::vector{RealDriveCheck("ST9100821AS--3.CME", "/dev/sda"),
                                    RealDriveCheck("SAMSUNG_HD501LJ--CR100-12", "/dev/sdb")});
    std::map<std::string, int> helps;
    std::string current;
    // current holds the metric named by the last HELP line: the text after the 7 characters of "#
    // HELP " up to the next space. Each sample line's name before '{' must equal it, so a series
    // placed under another metric's block fails.
    for (const std::string& line : TextLines(text)) {
        if (line.starts_with("# HELP ")) {
            current = line.substr(7, line.find(' ', 7) - 7);
            ++helps[current];
            if (current.starts_with("smartmon_")) {
                // substr(9) drops the 9 characters of "smartmon_" to give the help text's suffix.
                EXPECT_EQ(line, "# HELP " + current + " SMART metric " + current.substr(9));
            }
        } else if (!line.starts_with("# TYPE ")) {
            EXPECT_EQ(line.substr(0, line.find('{')), current) << line;
            // The source label must be the last label, directly followed by the closing brace and
            // the value.
            EXPECT_TRUE(std::regex_search(line, std::regex("[{,]source=\"quillaro\"\\} "))) << line;
        }
    }
    // A count above 1 means the metric's HELP line appears twice.
    for (const auto& [name, count] : helps)
        EXPECT_EQ(count, 1) << name;
    EXPECT_TRUE(helps.contains("smartmon_temperature_celsius_value"));
    // The drive count names no disk, so it carries only the source label.
    EXPECT_NE(text.find("\nquillaro_drives_found{source=\"quillaro\"} 2\n"), std::string::npos);
}

// The serial's quote and backslash must come out escaped as \" and \\. Each of the model's two
// non-ASCII bytes comes out as a '?'.
TEST(TextfileMetrics, OddDriveTextsAndRepeatedIdsStayValid)
{
    DriveCheck check = RealDriveCheck("ST9100821AS--3.CME", "/dev/sda");
    check.SerialNumber = "A\"B\\C";
    check.Model = "caf\xc3\xa9";
    // The attribute is duplicated so that the same identifier appears twice.
    check.Attributes.push_back(check.Attributes.front()); // the same identifier again
    const std::string text = TextfileMetrics(std::vector{check});
    EXPECT_NE(text.find("device_model=\"caf??\",serial_number=\"A\\\"B\\\\C\""), std::string::npos)
        << text;
    const auto lines = TextLines(text);
    // Only one series may appear for the duplicated identifier, whose metric name is
    // smartmon_raw_read_error_rate_value according to the expectation.
    EXPECT_EQ(std::ranges::count_if(lines,
                                    [](const std::string& line) {
                                        return line.starts_with(
                                            "smartmon_raw_read_error_rate_value{");
                                    }),
              1);
}

// The self-test series of a drive testing now whose newest logged test failed, and what stays of
// them while the drive sleeps: a drive in standby runs no test.
TEST(TextfileMetrics, CarriesTheSelfTestSeries)
{
    // A check without SelfTests writes no self-test series at all.
    DriveCheck check = RealDriveCheck("ST9100821AS--3.CME", "/dev/sda");
    const std::string plain = TextfileMetrics(std::vector{check});
    EXPECT_EQ(plain.find("quillaro_self_test"), std::string::npos) << plain;

    const auto entry = [](SelfTestType type, SelfTestResult result, std::uint64_t hours) {
        SelfTestEntry logged;
        logged.type = type;
        logged.result = result;
        logged.powerOnHours = hours;
        return logged;
    };
    // The progress says a test is running with 40% remaining. The log is newest first, and its
    // newest entry is the failed extended test at 1234 hours, which sets the test label and the
    // last power-on hours.
    DriveSelfTests tests;
    tests.capability.selfTests = true;
    tests.progress = {true, 40, std::nullopt};
    tests.log = SelfTestLog{{entry(SelfTestType::Extended, SelfTestResult::Failed, 1234),
                             entry(SelfTestType::Short, SelfTestResult::Passed, 1200),
                             entry(SelfTestType::Short, SelfTestResult::Failed, 1100)}};
    check.SelfTests = tests;
    // failed_entries counts both failures, including the short one at 1100 hours that the later
    // short pass at 1200 would clear in the verdict.
    const std::string text = TextfileMetrics(std::vector{check});
    const std::string disk = "{disk=\"/dev/sda\",source=\"quillaro\"} ";
    for (const std::string& line : std::vector<std::string>{
             "quillaro_self_test_last_status{disk=\"/dev/sda\",test=\"extended\","
             "source=\"quillaro\"} 3",
             "quillaro_self_test_last_power_on_hours" + disk + "1234",
             "quillaro_self_test_failed_entries" + disk + "2",
             "quillaro_self_test_running" + disk + "1",
             "quillaro_self_test_percent_remaining" + disk + "40",
             "# TYPE quillaro_self_test_last_status gauge",
         })
        EXPECT_TRUE(HasLine(text, line)) << line << "\nin:\n" << text;

    // A sleeping check carries only its device and the series kept from the awake check. Those
    // kept series still report 2 failed entries, but running drops to 0 and the percent remaining
    // is left out.
    DriveCheck asleep;
    asleep.Device = "/dev/sda";
    asleep.Asleep = true;
    asleep.KeptSeries = DriveSeries(check);
    const std::string kept = TextfileMetrics(std::vector{asleep});
    EXPECT_TRUE(HasLine(kept, "quillaro_self_test_running" + disk + "0")) << kept;
    EXPECT_TRUE(HasLine(kept, "quillaro_self_test_failed_entries" + disk + "2")) << kept;
    EXPECT_EQ(kept.find("quillaro_self_test_percent_remaining"), std::string::npos) << kept;
}

} // namespace
