// The disk service's self-test calendar: Monday 00:00 and the 1st 00:00 in local time, a random
// delay after each, a missed time made up for, a remembered time kept only while it is to come.

#include "SelfTestSchedule.h"

#include <gtest/gtest.h>

using namespace std::chrono;
using platform::diskservice::NextOccasion;
using platform::diskservice::ScheduledTest;
using platform::diskservice::ScheduleStep;
using platform::diskservice::StepSchedule;

namespace {

constexpr sys_seconds At(year_month_day date, hours h, minutes m = minutes(0))
{
    return sys_seconds(sys_days(date)) + h + m;
}

} // namespace

// 14 December 2026 is a Monday.
TEST(SelfTestSchedule, NextCalendarTimeInLocalTime)
{
    const struct {
        const char* what;
        ScheduledTest test;
        sys_seconds now;
        minutes localOffset;
        sys_seconds next;
    } cases[] = {
        {"Monday 00:00 itself", ScheduledTest::Short, At(2026y / December / 14, hours(0)),
         minutes(0), At(2026y / December / 21, hours(0))},
        {"a second before Monday", ScheduledTest::Short,
         At(2026y / December / 20, hours(23), minutes(59)) + seconds(59), minutes(0),
         At(2026y / December / 21, hours(0))},
        {"an hour east", ScheduledTest::Short, At(2026y / December / 16, hours(12)), minutes(60),
         At(2026y / December / 20, hours(23))},
        {"five hours west, Sunday evening there", ScheduledTest::Short,
         At(2026y / December / 14, hours(3)), minutes(-300), At(2026y / December / 14, hours(5))},
        {"across the year", ScheduledTest::Short, At(2026y / December / 30, hours(8)), minutes(0),
         At(2027y / January / 4, hours(0))},
        {"mid-month", ScheduledTest::Extended, At(2026y / December / 14, hours(10)), minutes(0),
         At(2027y / January / 1, hours(0))},
        {"the month's last minute", ScheduledTest::Extended,
         At(2027y / January / 31, hours(23), minutes(59)), minutes(0),
         At(2027y / February / 1, hours(0))},
        {"the 1st 00:00 itself", ScheduledTest::Extended, At(2027y / February / 1, hours(0)),
         minutes(0), At(2027y / March / 1, hours(0))},
        {"two hours east, already the 1st there", ScheduledTest::Extended,
         At(2027y / January / 31, hours(22), minutes(30)), minutes(120),
         At(2027y / February / 28, hours(22))},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NextOccasion(c.test, c.now, c.localOffset), c.next) << c.what;
}

TEST(SelfTestSchedule, RunsWhatIsDueAndKeepsOnlyATimeToCome)
{
    const sys_seconds now = At(2026y / December / 16, hours(12)); // a Wednesday
    const seconds delay = hours(2) + minutes(13);
    const sys_seconds nextShort = At(2026y / December / 21, hours(2), minutes(13));
    const sys_seconds nextExtended = At(2027y / January / 1, hours(2), minutes(13));
    const struct {
        const char* what;
        ScheduledTest test;
        std::optional<sys_seconds> due;
        ScheduleStep step;
    } cases[] = {
        {"just turned on: the first calendar time", ScheduledTest::Short, std::nullopt,
         {false, nextShort}},
        {"due an hour ago", ScheduledTest::Short, now - hours(1), {true, nextShort}},
        {"due this second", ScheduledTest::Extended, now, {true, nextExtended}},
        {"missed for weeks while off", ScheduledTest::Extended, now - days(40),
         {true, nextExtended}},
        {"due tomorrow", ScheduledTest::Short, now + days(1), {false, now + days(1)}},
        {"due in a month", ScheduledTest::Extended, now + days(30), {false, now + days(30)}},
        {"a week and the spread ahead: a clock set back", ScheduledTest::Short,
         now + days(7) + hours(7), {false, nextShort}},
        {"a year ahead", ScheduledTest::Extended, now + days(365), {false, nextExtended}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepSchedule(c.test, now, c.due, minutes(0), delay), c.step) << c.what;
}
