// What the Options frame shows for an interval.

#include "MonitoringOptions.h"

#include <gtest/gtest.h>

namespace {

// One interval in minutes and the four things the Options frame shows for it.
struct DisplayCase {
    std::uint8_t minutes;
    const char* number;
    const char* unit;
    bool monitoringOffShown;
    bool checkBoxesEnabled;
};

class ShowIntervalTest : public testing::TestWithParam<DisplayCase> {};

TEST_P(ShowIntervalTest, Shows)
{
    // Each field is compared on its own, so a failure names the one that differs.
    const IntervalDisplay display = ShowInterval(GetParam().minutes);
    EXPECT_EQ(display.Number, GetParam().number);
    EXPECT_EQ(display.Unit, GetParam().unit);
    EXPECT_EQ(display.MonitoringOffShown, GetParam().monitoringOffShown);
    EXPECT_EQ(display.CheckBoxesEnabled, GetParam().checkBoxesEnabled);
}

// Of these cases, only zero minutes shows monitoring off with the check boxes disabled. It keeps
// the singular unit as 1 does, and from 2 on the unit is plural.
INSTANTIATE_TEST_SUITE_P(Intervals, ShowIntervalTest,
                         testing::Values(DisplayCase{0, "0", "Minute", true, false},
                                         DisplayCase{1, "1", "Minute", false, true},
                                         DisplayCase{2, "2", "Minutes", false, true},
                                         DisplayCase{45, "45", "Minutes", false, true},
                                         DisplayCase{60, "60", "Minutes", false, true}));

} // namespace
