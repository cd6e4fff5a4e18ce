// The check's exit status from each drive's grade, drops and NVMe critical warning, and the
// journal's priorities.

#include "CheckStatus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CheckStatus, GradeAndDropGiveTheStatus)
{
    struct Case {
        HealthGrade grade;
        bool dropped;
        bool criticalWarning;
        CheckStatus status;
    };
    for (const Case& c : std::vector<Case>{
             {HealthGrade::GOOD, false, false, CheckStatus::Ok},
             {HealthGrade::GOOD, true, false, CheckStatus::Warning},
             {HealthGrade::FAIR, false, false, CheckStatus::Warning},
             {HealthGrade::POOR, false, false, CheckStatus::Warning},
             {HealthGrade::POOR, true, false, CheckStatus::Warning},
             {HealthGrade::CRITICAL, false, false, CheckStatus::Critical},
             {HealthGrade::CRITICAL, true, false, CheckStatus::Critical},
             {HealthGrade::GOOD, false, true, CheckStatus::Critical},
             {HealthGrade::FAIR, true, true, CheckStatus::Critical},
         }) {
        SCOPED_TRACE(static_cast<int>(c.grade));
        SCOPED_TRACE(c.dropped);
        SCOPED_TRACE(c.criticalWarning);
        EXPECT_EQ(StatusOf(c.grade, c.dropped, c.criticalWarning), c.status);
    }
}

TEST(CheckStatus, TheWorstDriveDecidesAndItsCodeIsNagios)
{
    DriveCheck good;
    DriveCheck dropped;
    dropped.Dropped = {"Spin Up Time"};
    DriveCheck critical;
    critical.Grade = HealthGrade::CRITICAL;

    EXPECT_EQ(static_cast<int>(WorstStatus({})), 0);
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{good, good})), 0);
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{good, dropped})), 1);
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{critical, dropped, good})), 2);
    // A drive that could not be graded is unknown, below any known fault.
    DriveCheck ungraded;
    ungraded.Grade.reset();
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{good, ungraded})), 3);
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{ungraded, dropped})), 1);
    EXPECT_EQ(static_cast<int>(WorstStatus(std::vector{critical, ungraded})), 2);
    EXPECT_EQ(static_cast<int>(CheckStatus::Unknown), 3);
}

TEST(CheckStatus, JournalPrioritiesAreSdDaemonLevels)
{
    EXPECT_EQ(JournalPrefix(CheckStatus::Critical), "<2>");
    EXPECT_EQ(JournalPrefix(CheckStatus::Unknown), "<3>");
    EXPECT_EQ(JournalPrefix(CheckStatus::Warning), "<4>");
    EXPECT_EQ(JournalPrefix(CheckStatus::Ok), "<6>");
}

} // namespace
