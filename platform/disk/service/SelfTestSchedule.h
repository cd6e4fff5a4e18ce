#pragma once
// When the disk service starts the drives' own self-tests on its schedule, the one the Debian
// package's timers keep: a short test every week and an extended test every month, each at its
// calendar time (Monday 00:00, the 1st of the month 00:00, local time) and a delay after it of
// up to a day (short) or three days (extended), drawn at random when the test is turned on and
// kept from then on, so that a fleet of machines does not test at once while each keeps its own
// time. A time missed while the
// machine was off is made up for at the service's next start. The first test comes at the first
// calendar time after the schedule is turned on, not at once. Pure calendar arithmetic: the
// service keeps the times and starts the tests (SelfTestScheduler).

#include <chrono>
#include <cstdint>
#include <optional>

namespace platform::diskservice {

enum class ScheduledTest : std::uint8_t { Short, Extended };

// The longest delay after a test's calendar time.
constexpr std::chrono::seconds ScheduleSpread(ScheduledTest test)
{
    return test == ScheduledTest::Short ? std::chrono::days(1) : std::chrono::days(3);
}

// The first calendar time of `test` after `now`, in the local time that is `now` plus
// `localOffset`.
std::chrono::sys_seconds NextOccasion(ScheduledTest test, std::chrono::sys_seconds now,
                                      std::chrono::minutes localOffset);

struct ScheduleStep {
    bool run = false; // the test is due: start it now
    std::chrono::sys_seconds nextDue;

    friend bool operator==(const ScheduleStep&, const ScheduleStep&) = default;
};

// What to do at `now` about a test that was due at `due` (nothing when no time is kept): run it
// when that time has come; and when it falls due next: at `due` while that is still to come,
// else (also after a run, and for a time further ahead than the test's period and spread, as a
// clock set back leaves it) at the next calendar time and the delay `due` carries after its own
// calendar time, or `freshDelay` (up to the spread) where there is none to carry.
ScheduleStep StepSchedule(ScheduledTest test, std::chrono::sys_seconds now,
                          std::optional<std::chrono::sys_seconds> due,
                          std::chrono::minutes localOffset, std::chrono::seconds freshDelay);

} // namespace platform::diskservice
