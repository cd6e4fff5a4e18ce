// The check's verdict on every recorded real drive against smartctl's reading of the same
// sectors (its smartctl.json): the status and reasons follow from smartctl's overall health,
// each attribute's WHEN_FAILED and pre-fail flag, and the raw counts of 197 and 198.

#include "CheckLine.h"
#include "DriveCheck.h"
#include "DriveDecoding.h"
#include "sim/Blob.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

struct Expected {
    CheckStatus Status = CheckStatus::Ok;
    std::vector<std::string> Reasons;
    bool Healthy = true;
};

void Raise(Expected& expected, CheckStatus status)
{
    if (status == CheckStatus::Critical || expected.Status == CheckStatus::Ok)
        expected.Status = status;
}

// The verdict smartctl's reading gives by the check's table.
Expected ExpectedOf(const nlohmann::json& smartctl)
{
    Expected expected;
    expected.Healthy = smartctl["smart_status"]["passed"].get<bool>();
    if (!expected.Healthy) {
        Raise(expected, CheckStatus::Critical);
        expected.Reasons.push_back("the drive reports FAILING");
    }
    for (const auto& attribute : smartctl["ata_smart_attributes"]["table"]) {
        const std::string name = attribute["name"];
        const bool preFail = attribute["flags"]["prefailure"];
        const std::string kind = preFail ? "pre-fail" : "old-age";
        const std::string whenFailed = attribute["when_failed"];
        if (whenFailed == "now") {
            Raise(expected, preFail ? CheckStatus::Critical : CheckStatus::Warning);
            expected.Reasons.push_back(name + " failing now (" + kind + ")");
        } else if (whenFailed == "past") {
            Raise(expected, CheckStatus::Warning);
            expected.Reasons.push_back(name + " failed in the past (" + kind + ")");
        }
        const int id = attribute["id"];
        const std::uint64_t raw = attribute["raw"]["value"];
        if ((id == 197 || id == 198) && raw > 0) {
            Raise(expected, CheckStatus::Warning);
            expected.Reasons.push_back(std::to_string(raw) +
                                       (id == 197 ? " pending sector" : " offline uncorrectable sector") +
                                       (raw == 1 ? "" : "s"));
        }
    }
    return expected;
}

TEST(VerdictAgainstSmartctl, EveryRecordedDriveIsJudgedAsSmartctlReadsIt)
{
    std::map<CheckStatus, int> counts;
    for (const auto& entry : fs::directory_iterator(QUILLARO_REAL_DRIVES_DIR)) {
        if (!fs::exists(entry.path() / "smartctl.json"))
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream json(entry.path() / "smartctl.json");
        const Expected expected = ExpectedOf(nlohmann::json::parse(json));
        const auto blob = platform::sim::LoadBlob(entry.path() / "blob");
        const DriveCheck check = CheckDrive(
            0, "/dev/sda",
            DecodeDriveReport({DriveKind::IdeDrive, blob.identify, blob.values, blob.thresholds}),
            nullptr);

        EXPECT_EQ(check.Judged.Status, expected.Status);
        EXPECT_EQ(check.Judged.Reasons, expected.Reasons);
        EXPECT_EQ(check.Healthy, expected.Healthy);
        // The drive's own verdict is not asked yet: the thresholds judge, and the line says so.
        EXPECT_TRUE(check.Judged.ByThresholdsAlone);
        EXPECT_NE(CheckLine(check).find(", thresholds only, grade "), std::string::npos)
            << CheckLine(check);
        ++counts[check.Judged.Status];
    }
    // What the recorded drives hold, in smartctl's words: none failing, eight with a warning.
    EXPECT_EQ(counts, (std::map<CheckStatus, int>{{CheckStatus::Ok, 5}, {CheckStatus::Warning, 8}}));
}

} // namespace
