// The verdict's table from a drive's findings, the check's exit status over several drives, and
// the journal's priorities.

#include "CheckStatus.h"
#include "DriveCheck.h"
#include "DriveVerdict.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Two flag words the verdict tells apart: the expected reasons below end "(pre-fail)" for
// attributes built with kPreFail and "(old-age)" for kOldAge.
constexpr std::uint16_t kPreFail = 0x0003;
constexpr std::uint16_t kOldAge = 0x0032;

// Takes current, worst, threshold in that order, but the aggregate stores current, threshold,
// worst, so every call below passes the worst value before the threshold; the name stays empty and
// the raw value 0.
SmartAttribute Record(std::uint8_t id, std::uint8_t current, std::uint8_t worst,
                      std::uint8_t threshold, std::uint16_t flags)
{
    return {id, "", current, threshold, worst, flags, 0};
}

// One attribute by the table: fails now at or below a non-zero threshold, failed in the past
// when its worst value did; the flag tells how much that weighs.
TEST(DriveVerdict, AnAttributesStateAndKindGiveTheStatus)
{
    struct Case {
        SmartAttribute record;
        bool normalisedCounts;
        bool worstCounts;
        CheckStatus status;
        const char* reason; // none when OK
    };
    // Traced: 37 over threshold 36 passes and 36 at it fails; a worst of 1 under 21 with current
    // 100 is only a past failure, a Warning, and it counts for nothing when worstCounts is false;
    // with normalisedCounts false even a current 1 under 21 is OK.
    for (const Case& c : std::vector<Case>{
             {Record(5, 100, 100, 36, kPreFail), true, true, CheckStatus::Ok, nullptr},
             {Record(5, 37, 37, 36, kPreFail), true, true, CheckStatus::Ok, nullptr},
             {Record(5, 36, 36, 36, kPreFail), true, true, CheckStatus::Critical,
              "Reallocated_Sector_Ct failing now (pre-fail)"},
             {Record(4, 1, 1, 20, kOldAge), true, true, CheckStatus::Warning,
              "Start_Stop_Count failing now (old-age)"},
             {Record(3, 100, 1, 21, kPreFail), true, true, CheckStatus::Warning,
              "Spin_Up_Time failed in the past (pre-fail)"},
             {Record(3, 100, 1, 21, kPreFail), true, false, CheckStatus::Ok, nullptr},
             {Record(3, 1, 1, 21, kPreFail), false, false, CheckStatus::Ok, nullptr},
             // A threshold of 0 always passes.
             {Record(9, 0, 0, 0, kPreFail), true, true, CheckStatus::Ok, nullptr},
         }) {
        SCOPED_TRACE(testing::Message() << int{c.record.Id} << " " << int{c.record.CurrentValue});
        // The record's own name is empty, so the reason text takes its name from the
        // JudgedAttribute built with this choice.
        const std::string_view name = c.record.Id == 5   ? "Reallocated_Sector_Ct"
                                      : c.record.Id == 4 ? "Start_Stop_Count"
                                      : c.record.Id == 3 ? "Spin_Up_Time"
                                                         : "Power_On_Hours";
        // The third field, which the sector test below sets to 8 and 1, is 0 here, so no sector
        // count adds a reason.
        const JudgedAttribute attribute{c.record, name, 0, c.normalisedCounts, c.worstCounts};
        const DriveCounters now;
        // NotAsked leaves the thresholds to judge alone, and a single counter set with no earlier
        // run means nothing can have grown.
        const Verdict verdict =
            AtaVerdict(DriveSelfAssessment::NotAsked, std::span(&attribute, 1), {now});
        EXPECT_EQ(verdict.Status, c.status);
        EXPECT_EQ(verdict.Reasons,
                  c.reason ? std::vector<std::string>{c.reason} : std::vector<std::string>{});
        EXPECT_TRUE(verdict.ByThresholdsAlone);
    }
}

TEST(DriveVerdict, TheDrivesOwnVerdictWeighsWhenItWasHad)
{
    const DriveCounters none;
    // When the drive's own answer was had, ByThresholdsAlone is false and the answer is kept in
    // the verdict; FAILING alone makes it Critical.
    EXPECT_EQ(AtaVerdict(DriveSelfAssessment::Failing, {}, {none}),
              (Verdict{CheckStatus::Critical, {"the drive reports FAILING"}, false,
                       DriveSelfAssessment::Failing}));
    EXPECT_EQ(AtaVerdict(DriveSelfAssessment::Passed, {}, {none}),
              (Verdict{CheckStatus::Ok, {}, false, DriveSelfAssessment::Passed}));
    // Refused by the drive or a bridge: the thresholds judge alone.
    EXPECT_TRUE(AtaVerdict(DriveSelfAssessment::Refused, {}, {none}).ByThresholdsAlone);
}

TEST(DriveVerdict, UnreadableSectorsAndGrowthSinceTheLastRunWarn)
{
    const SmartAttribute pending = Record(197, 100, 100, 0, kOldAge);
    const SmartAttribute offline = Record(198, 100, 100, 0, kOldAge);
    const std::vector<JudgedAttribute> attributes{{pending, "Current_Pending_Sector", 8},
                                                  {offline, "Offline_Uncorrectable", 1}};
    // Reallocated sectors (key "5") go from 63 to 64 and give a growth reason; key "187" stays at
    // 2 and gives none.
    const DriveCounters before{{"5", 63}, {"187", 2}};
    const DriveCounters now{{"5", 64}, {"187", 2}};
    // The third argument, 2, becomes the "2 values dropped" reason, listed after the sector and
    // growth reasons.
    const Verdict verdict =
        AtaVerdict(DriveSelfAssessment::NotAsked, attributes, {now, &before, 2});
    EXPECT_EQ(verdict.Status, CheckStatus::Warning);
    EXPECT_EQ(verdict.Reasons,
              (std::vector<std::string>{"8 pending sectors", "1 offline uncorrectable sector",
                                        "reallocated sectors grew from 63 to 64",
                                        "2 values dropped"}));
    // The first run has nothing to compare with; a count that fell (a reset) is no growth.
    const std::vector<JudgedAttribute> healthy{{pending, "Current_Pending_Sector", 0}};
    EXPECT_EQ(AtaVerdict(DriveSelfAssessment::NotAsked, healthy, {now}).Status, CheckStatus::Ok);
    EXPECT_EQ(AtaVerdict(DriveSelfAssessment::NotAsked, healthy, {before, &now}).Status,
              CheckStatus::Ok);
}

TEST(DriveVerdict, AnNvmeDrivesLog)
{
    struct Case {
        std::uint8_t criticalWarning;
        std::uint8_t percentageUsed;
        std::uint64_t mediaErrors;
        CheckStatus status;
        std::vector<std::string> reasons;
    };
    // ErrorLogEntries is set to 7 in every case, equal to the saved 7, so only media errors can
    // grow.
    const DriveCounters before{{"media errors", 3}, {"error log entries", 7}};
    // 99 % used is OK and 100 % warns; bit 0x04 of the critical warning is Critical, and the
    // endurance reason is still listed after it.
    for (const Case& c : std::vector<Case>{
             {0, 99, 3, CheckStatus::Ok, {}},
             {0, 100, 3, CheckStatus::Warning, {"100 % of its rated endurance used"}},
             {0, 5, 4, CheckStatus::Warning, {"media errors grew from 3 to 4"}},
             {0x04, 120, 3, CheckStatus::Critical,
              {"critical warning 0x04", "120 % of its rated endurance used"}},
         }) {
        SCOPED_TRACE(int{c.criticalWarning});
        NvmeHealth health;
        health.CriticalWarning = c.criticalWarning;
        health.PercentageUsed = c.percentageUsed;
        health.MediaErrors = c.mediaErrors;
        health.ErrorLogEntries = 7;
        const DriveCounters now = NvmeCounters(health);
        const Verdict verdict = NvmeVerdict(health, {now, &before});
        EXPECT_EQ(verdict.Status, c.status);
        EXPECT_EQ(verdict.Reasons, c.reasons);
    }
    const DriveCounters none;
    // Without a health log there is nothing to judge, so the status is Unknown.
    EXPECT_EQ(NvmeVerdict(std::nullopt, {none}).Status, CheckStatus::Unknown);
}

TEST(CheckStatus, TheWorstDriveDecidesAndItsCodeIsNagios)
{
    // The checks differ only in Judged.Status, so the ranking below rests on that field alone.
    const auto with = [](CheckStatus status) {
        DriveCheck check;
        check.Judged.Status = status;
        return check;
    };
    const DriveCheck good = with(CheckStatus::Ok);
    const DriveCheck warning = with(CheckStatus::Warning);
    const DriveCheck critical = with(CheckStatus::Critical);
    const DriveCheck unknown = with(CheckStatus::Unknown);

    // Exit codes follow the Nagios plugin convention: 0 OK, 1 WARNING, 2 CRITICAL, 3 UNKNOWN; no
    // drives at all gives 0.
    EXPECT_EQ(static_cast<int>(WorstStatus({})), 0);
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{good, good})), 0);
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{good, warning})), 1);
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{critical, warning, good})), 2);
    // A drive whose health is unknown ranks below any known fault.
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{good, unknown})), 3);
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{unknown, warning})), 1);
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{critical, unknown})), 2);
}

TEST(CheckStatus, JournalPrioritiesAreSdDaemonLevels)
{
    // The prefixes are sd-daemon priorities: 2 critical, 3 error, 4 warning, 6 informational.
    EXPECT_EQ(JournalPrefix(CheckStatus::Critical), "<2>");
    EXPECT_EQ(JournalPrefix(CheckStatus::Unknown), "<3>");
    EXPECT_EQ(JournalPrefix(CheckStatus::Warning), "<4>");
    EXPECT_EQ(JournalPrefix(CheckStatus::Ok), "<6>");
}

} // namespace
