// The uptime sentence over the whole range of the boot clock.

#include "Uptime.h"

#include <gtest/gtest.h>

namespace {

constexpr ULONGLONG kMinute = 60'000;
constexpr ULONGLONG kHour = 60 * kMinute;

struct UptimeCase {
    ULONGLONG tickCount;
    const char* sentence; // after " Linux" (" Windows" on Windows)
};

class UptimeTest : public testing::TestWithParam<UptimeCase> {};

TEST_P(UptimeTest, SaysHoursAndMinutesSinceBoot)
{
    EXPECT_EQ(UptimeSentence(GetParam().tickCount),
              " " + std::string(kRunningSystem) + GetParam().sentence);
}

INSTANTIATE_TEST_SUITE_P(
    Ticks, UptimeTest,
    testing::Values(
        UptimeCase{0, " has been running for 0 hour(s) and 0 minute(s)."},
        UptimeCase{37 * kMinute, " has been running for 0 hour(s) and 37 minute(s)."},
        // 59.5 s rounds to the even 60 s; 30.5 s to the even 30 s, so still no minute.
        UptimeCase{59'500, " has been running for 0 hour(s) and 1 minute(s)."},
        UptimeCase{59'499, " has been running for 0 hour(s) and 0 minute(s)."},
        UptimeCase{60 * kMinute - 501, " has been running for 0 hour(s) and 59 minute(s)."},
        UptimeCase{60 * kMinute, " has been running for 1 hour(s) and 0 minute(s)."},
        UptimeCase{99 * kHour, " has been running for 99 hour(s) and 0 minute(s)."},
        // No wrap at 100 hours, none at 2^32 ms (49.7 days): the count is 64 bits.
        UptimeCase{100 * kHour + 5 * kMinute, " has been running for 100 hour(s) and 5 minute(s)."},
        UptimeCase{250 * kHour, " has been running for 250 hour(s) and 0 minute(s)."},
        UptimeCase{(ULONGLONG{1} << 32) - 1, " has been running for 1193 hour(s) and 2 minute(s)."},
        UptimeCase{(ULONGLONG{1} << 32) + 3 * kHour,
                   " has been running for 1196 hour(s) and 2 minute(s)."},
        UptimeCase{400 * 24 * kHour + 59 * kMinute,
                   " has been running for 9600 hour(s) and 59 minute(s)."}));

} // namespace
