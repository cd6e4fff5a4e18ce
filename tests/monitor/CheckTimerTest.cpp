// Timer2's counting between checks, and when a due check reads the drive.

#include "CheckTimer.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// The numbers (from 1) of the ticks among the next `ticks` on which a check falls due; each
// check finishes at once.
std::vector<int> DueTicks(CheckTimer& timer, std::uint8_t interval, int ticks)
{
    std::vector<int> due;
    for (int tick = 1; tick <= ticks; ++tick) {
        // A true return from Tick means a check is due. Calling CheckFinished at once stands for a
        // check that completes instantly, and the later cases expect the count to restart from
        // zero after it.
        if (timer.Tick(interval, CheckTicksFor(interval))) {
            due.push_back(tick);
            timer.CheckFinished();
        }
    }
    return due;
}

// The tick count is the interval in minutes times 6, so 30 minutes gives 180 ticks and 0 gives
// none.
TEST(CheckTimer, CheckTicksAreSixPerMinute)
{
    EXPECT_EQ(CheckTicksFor(0), 0);
    EXPECT_EQ(CheckTicksFor(1), 6);
    EXPECT_EQ(CheckTicksFor(30), 180);
    EXPECT_EQ(CheckTicksFor(60), 360);
}

TEST(CheckTimer, OneMinuteChecksOnEverySeventhTick)
{
    CheckTimer timer;
    // One minute is 6 ticks, and the check falls due on the tick after the count reaches 6: the
    // 7th tick, then 7 ticks later on the 14th and the 21st.
    EXPECT_EQ(DueTicks(timer, 1, 21), (std::vector<int>{7, 14, 21}));
}

TEST(CheckTimer, ThirtyMinutesChecksOnThe181stTick)
{
    CheckTimer timer;
    // 180 ticks plus the one that triggers makes 181, so the second check comes 181 ticks later,
    // on the 362nd.
    EXPECT_EQ(DueTicks(timer, 30, 400), (std::vector<int>{181, 362}));
}

TEST(CheckTimer, IntervalZeroFreezesTheCounter)
{
    CheckTimer timer;
    DueTicks(timer, 1, 3);
    // Interval 0 asks for 0 ticks, yet it fires nothing in 1000 ticks and leaves the 3 ticks
    // already counted. Back at 1 minute, only 4 more ticks (3 + 4 = 7) are needed.
    EXPECT_EQ(DueTicks(timer, 0, 1000), std::vector<int>{});
    EXPECT_EQ(timer.TicksSinceCheck(), 3);
    EXPECT_EQ(DueTicks(timer, 1, 4), std::vector<int>{4});
}

TEST(CheckTimer, AShorterIntervalMidCountChecksOnTheNextTick)
{
    CheckTimer timer;
    DueTicks(timer, 30, 20);
    // The 20 ticks counted at 30 minutes already pass the 6 a one-minute check needs, so the very
    // next tick is due and CheckFinished zeroes the count.
    EXPECT_EQ(DueTicks(timer, 1, 1), std::vector<int>{1});
    EXPECT_EQ(timer.TicksSinceCheck(), 0);
}

TEST(CheckTimer, ALongerIntervalMidCountKeepsTheCount)
{
    CheckTimer timer;
    DueTicks(timer, 1, 5);
    // The 5 ticks counted at 1 minute carry over. At 2 minutes (12 ticks) the check falls due on a
    // count of 13, which is 8 more ticks.
    EXPECT_EQ(DueTicks(timer, 2, 13), std::vector<int>{8});
}

struct ReadsDriveCase {
    std::optional<std::uint8_t> savedDrive;
    std::uint8_t selectedDrive, warnOnDrop, intervalMinutes;
    bool readsDrive;
};

class CheckReadsDriveTest : public testing::TestWithParam<ReadsDriveCase> {};

TEST_P(CheckReadsDriveTest, Decides)
{
    const auto& c = GetParam();
    EXPECT_EQ(CheckReadsDrive(c.savedDrive, c.selectedDrive, c.warnOnDrop, c.intervalMinutes),
              c.readsDrive);
}

// The drive is read only when the saved drive equals the selected one, the warning switch is
// exactly 1 and the interval is not 0. The drive number itself, 1 or 3 here, does not change the
// answer.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckReadsDriveTest,
    testing::Values(ReadsDriveCase{1, 1, 1, 30, true}, ReadsDriveCase{3, 3, 1, 1, true},
                    ReadsDriveCase{2, 1, 1, 30, false},            // another drive was saved
                    ReadsDriveCase{std::nullopt, 1, 1, 30, false}, // damaged drive line
                    ReadsDriveCase{1, 1, 0, 30, false},            // warnings off
                    ReadsDriveCase{1, 1, 2, 30, false},            // only 1 switches on
                    ReadsDriveCase{1, 1, 1, 0, false}));           // monitoring off

} // namespace
