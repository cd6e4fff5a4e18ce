// The disk service's self-test calendar: Monday 00:00 and the 1st 00:00 in local time, a delay
// after each that a machine keeps, a missed time made up for, a kept time kept only while it is
// to come.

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

// A Wednesday noon; a fresh delay of 2:13. A kept time carries its delay after its own calendar
// time to the next one, as long as that delay is within the spread (a day, three for the
// extended test).
TEST(SelfTestSchedule, RunsWhatIsDueAndKeepsItsDelay)
{
    const sys_seconds now = At(2026y / December / 16, hours(12));
    const seconds fresh = hours(2) + minutes(13);
    const struct {
        const char* what;
        ScheduledTest test;
        std::optional<sys_seconds> due;
        ScheduleStep step;
    } cases[] = {
        {"just turned on: the next Monday and a fresh delay",
         ScheduledTest::Short,
         std::nullopt,
         {false, At(2026y / December / 21, hours(2), minutes(13))}},
        {"missed on Monday at 5:30",
         ScheduledTest::Short,
         At(2026y / December / 14, hours(5), minutes(30)),
         {true, At(2026y / December / 21, hours(5), minutes(30))}},
        {"due now, two days and a half after Monday: beyond the spread",
         ScheduledTest::Short,
         now,
         {true, At(2026y / December / 21, hours(2), minutes(13))}},
        {"due tomorrow", ScheduledTest::Short, now + days(1), {false, now + days(1)}},
        {"weeks ahead: a clock set back",
         ScheduledTest::Short,
         At(2027y / January / 4, hours(3)),
         {false, At(2026y / December / 21, hours(3))}},
        {"missed for weeks while off",
         ScheduledTest::Extended,
         At(2026y / November / 2, hours(10)),
         {true, At(2027y / January / 2, hours(10))}},
        {"due after the next 1st",
         ScheduledTest::Extended,
         At(2027y / January / 2, hours(10)),
         {false, At(2027y / January / 2, hours(10))}},
        {"a year ahead",
         ScheduledTest::Extended,
         At(2028y / January / 2, hours(1)),
         {false, At(2027y / January / 2, hours(1))}},
        {"three days and an hour after the 1st: beyond the spread",
         ScheduledTest::Extended,
         At(2026y / December / 4, hours(1)),
         {true, At(2027y / January / 1, hours(2), minutes(13))}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StepSchedule(c.test, now, c.due, minutes(0), fresh), c.step) << c.what;
    // In local time: a time missed on Monday 5:30 an hour east keeps 5:30 there.
    EXPECT_EQ(StepSchedule(ScheduledTest::Short, now,
                           At(2026y / December / 14, hours(4), minutes(30)), minutes(60), fresh),
              (ScheduleStep{true, At(2026y / December / 21, hours(4), minutes(30))}));
}
