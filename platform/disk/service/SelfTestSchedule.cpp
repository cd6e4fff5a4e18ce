/*
 * Computes the scheduled tests' calendar times in local time: it shifts UTC by a fixed offset,
 * floors to days, and steps by weeks or months. StepSchedule keeps a stored due time while it lies
 * within a plausible window. Otherwise it recomputes the time from the next calendar time plus the
 * delay the old time carried.
 */
#include "SelfTestSchedule.h"

namespace platform::diskservice {
namespace {

using namespace std::chrono;

constexpr days Period(ScheduledTest test)
{
    return test == ScheduledTest::Short ? days(7) : days(31);
}

// The calendar time of `test` on or before the local day `day`.
sys_days LatestOccasionOnOrBefore(ScheduledTest test, sys_days day)
{
    if (test == ScheduledTest::Short)
        return day - (weekday(day) - Monday);
    const year_month_day date(day);
    return sys_days(date.year() / date.month() / 1);
}

// The delay after its calendar time that `due` carries; nothing beyond the spread.
std::optional<seconds> CarriedDelay(ScheduledTest test, sys_seconds due, minutes localOffset)
{
    const sys_seconds local = due + localOffset;
    // Example for a short test: a due time of Tuesday 10:00 local is 34 hours after Monday 00:00,
    // over the one-day spread, so no delay is carried.
    const seconds delay = local - sys_seconds(LatestOccasionOnOrBefore(test, floor<days>(local)));
    if (delay > ScheduleSpread(test))
        return std::nullopt;
    return delay;
}

} // namespace

sys_seconds NextOccasion(ScheduledTest test, sys_seconds now, minutes localOffset)
{
    const sys_seconds local = now + localOffset;
    const sys_days latest = LatestOccasionOnOrBefore(test, floor<days>(local));
    const sys_days next = test == ScheduledTest::Short
                              ? latest + days(7)
                              : sys_days(year_month_day(latest) + months(1));
    return sys_seconds(next) - localOffset;
}

ScheduleStep StepSchedule(ScheduledTest test, sys_seconds now, std::optional<sys_seconds> due,
                          minutes localOffset, seconds freshDelay)
{
    ScheduleStep step;
    step.run = due && *due <= now;
    if (due && !step.run && *due <= now + Period(test) + ScheduleSpread(test)) {
        step.nextDue = *due;
        return step;
    }
    const auto carried = due ? CarriedDelay(test, *due, localOffset) : std::nullopt;
    step.nextDue = NextOccasion(test, now, localOffset) + carried.value_or(freshDelay);
    return step;
}

} // namespace platform::diskservice
