// The check's exit status from each drive's grade and drops, and the journal's priorities.

#include "CheckStatus.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CheckStatus, GradeAndDropGiveTheStatus)
{
    struct Case {
        HealthGrade grade;
        bool dropped;
        CheckStatus status;
    };
    for (const Case& c : std::vector<Case>{
             {HealthGrade::GOOD, false, CheckStatus::Ok},
             {HealthGrade::GOOD, true, CheckStatus::Warning},
             {HealthGrade::FAIR, false, CheckStatus::Warning},
             {HealthGrade::POOR, false, CheckStatus::Warning},
             {HealthGrade::POOR, true, CheckStatus::Warning},
             {HealthGrade::CRITICAL, false, CheckStatus::Critical},
             {HealthGrade::CRITICAL, true, CheckStatus::Critical},
         }) {
        SCOPED_TRACE(static_cast<int>(c.grade));
        SCOPED_TRACE(c.dropped);
        EXPECT_EQ(StatusOf(c.grade, c.dropped), c.status);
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
