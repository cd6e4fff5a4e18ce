// The disk service's self-test schedule in the registry (a key of this test's own, made afresh
// and removed): off until an administrator turns a test on, a test due started and its times
// kept, nothing started before its time; and the check program run with the test, from a folder
// whose name has a space.

#include "SelfTestScheduler.h"
#include "UniqueHandle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

using namespace std::chrono;
using platform::diskservice::ScheduledTest;
using platform::windows::SelfTestScheduler;

namespace {

class Schedule : public testing::Test {
protected:
    const std::string serviceKey =
        R"(SOFTWARE\quillaro-schedule-test-)" + std::to_string(GetCurrentProcessId());
    const std::string parameters = serviceKey + R"(\Parameters)";
    const std::string state = serviceKey + R"(\SelfTestSchedule)";
    std::vector<ScheduledTest> checks; // every check run, in order
    std::optional<DWORD> status = 3;   // what each returns
    SelfTestScheduler scheduler{serviceKey,
                                [this](ScheduledTest test) {
                                    checks.push_back(test);
                                    return status;
                                },
                                [](ScheduledTest) { return seconds(hours(1) + minutes(7)); }};
    // A Wednesday, 12:00 UTC; the next Monday and the next 1st, and the delay after them.
    const sys_seconds now = sys_days(2026y / December / 16) + hours(12);
    const sys_seconds nextShort = sys_days(2026y / December / 21) + hours(1) + minutes(7);
    const sys_seconds nextExtended = sys_days(2027y / January / 1) + hours(1) + minutes(7);

    Schedule() { RegDeleteTreeA(HKEY_LOCAL_MACHINE, serviceKey.c_str()); }
    ~Schedule() override { RegDeleteTreeA(HKEY_LOCAL_MACHINE, serviceKey.c_str()); }

    void Set(const std::string& key, const char* name, DWORD type, const void* data, DWORD size)
    {
        ASSERT_EQ(RegSetKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), name, type, data, size),
                  ERROR_SUCCESS);
    }
    void TurnOn(const char* test, DWORD value = 1)
    {
        Set(parameters, test, REG_DWORD, &value, sizeof value);
    }
    void Due(const char* name, sys_seconds when)
    {
        const auto seconds = static_cast<std::uint64_t>(when.time_since_epoch().count());
        Set(state, name, REG_QWORD, &seconds, sizeof seconds);
    }
    std::optional<sys_seconds> Time(const char* name) const
    {
        std::uint64_t seconds = 0;
        DWORD size = sizeof seconds;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, state.c_str(), name, RRF_RT_REG_QWORD, nullptr,
                         &seconds, &size) != ERROR_SUCCESS)
            return std::nullopt;
        return sys_seconds(std::chrono::seconds(seconds));
    }
    std::optional<DWORD> Status(const char* name) const
    {
        DWORD value = 0;
        DWORD size = sizeof value;
        if (RegGetValueA(HKEY_LOCAL_MACHINE, state.c_str(), name, RRF_RT_REG_DWORD, nullptr, &value,
                         &size) != ERROR_SUCCESS)
            return std::nullopt;
        return value;
    }
};

TEST_F(Schedule, OffUntilTurnedOnAndThenWaitsForItsTime)
{
    Due("NextShortSelfTest", now - days(1)); // left from when it was on
    for (const DWORD value : {0u, 2u}) {
        TurnOn("WeeklyShortSelfTest", value);
        EXPECT_EQ(scheduler.Look(now, minutes(0)), std::nullopt) << value;
        EXPECT_TRUE(checks.empty()) << value;
        EXPECT_EQ(Time("NextShortSelfTest"), std::nullopt) << "forgotten while off";
    }
    // Turned on: the first test comes at the next calendar time, not at once.
    TurnOn("WeeklyShortSelfTest");
    EXPECT_EQ(scheduler.Look(now, minutes(0)), nextShort);
    EXPECT_TRUE(checks.empty());
    EXPECT_EQ(Time("NextShortSelfTest"), nextShort);
    EXPECT_EQ(Time("NextExtendedSelfTest"), std::nullopt);
    EXPECT_EQ(Time("LastShortSelfTest"), std::nullopt);
}

TEST_F(Schedule, StartsADueTestAndKeepsItsTimes)
{
    TurnOn("WeeklyShortSelfTest");
    TurnOn("MonthlyExtendedSelfTest");
    Due("NextShortSelfTest", now - hours(3)); // missed while the machine was off
    Due("NextExtendedSelfTest", now + days(2));
    EXPECT_EQ(scheduler.Look(now, minutes(0)), now + days(2));
    EXPECT_EQ(checks, std::vector{ScheduledTest::Short});
    EXPECT_EQ(Time("LastShortSelfTest"), now);
    EXPECT_EQ(Status("LastShortSelfTestStatus"), 3u);
    EXPECT_EQ(Time("NextShortSelfTest"), nextShort);
    EXPECT_EQ(Time("NextExtendedSelfTest"), now + days(2)) << "not yet due";
    EXPECT_EQ(Time("LastExtendedSelfTest"), std::nullopt);

    // A minute later nothing is due; two days later the extended test is, and its check cannot
    // be run.
    checks.clear();
    scheduler.Look(now + minutes(1), minutes(0));
    EXPECT_TRUE(checks.empty());
    status = std::nullopt;
    scheduler.Look(now + days(2), minutes(0));
    EXPECT_EQ(checks, std::vector{ScheduledTest::Extended});
    EXPECT_EQ(Time("LastExtendedSelfTest"), now + days(2));
    EXPECT_EQ(Status("LastExtendedSelfTestStatus"), 0xFFFFFFFFu);
    EXPECT_EQ(Time("NextExtendedSelfTest"), nextExtended);
}

// Both due at once: the extended test starts first, as a short one running would keep it out.
TEST_F(Schedule, WhenBothAreDueTheExtendedTestGoesFirst)
{
    TurnOn("WeeklyShortSelfTest");
    TurnOn("MonthlyExtendedSelfTest");
    Due("NextShortSelfTest", now - hours(1));
    Due("NextExtendedSelfTest", now - hours(1));
    scheduler.Look(now, minutes(0));
    EXPECT_EQ(checks, (std::vector{ScheduledTest::Extended, ScheduledTest::Short}));
}

TEST_F(Schedule, ADamagedTimeIsMadeAfresh)
{
    TurnOn("MonthlyExtendedSelfTest");
    Set(state, "NextExtendedSelfTest", REG_SZ, "soon", 5);
    EXPECT_EQ(scheduler.Look(now, minutes(0)), nextExtended);
    EXPECT_TRUE(checks.empty());
    EXPECT_EQ(Time("NextExtendedSelfTest"), nextExtended);
}

// The check program, copied where its folder's name has a space as Program Files has, gets the
// test as its own arguments; none runs once the service stops.
TEST(CheckProgram, RunsWithTheTest)
{
    char temp[MAX_PATH];
    ASSERT_NE(GetTempPathA(MAX_PATH, temp), 0u);
    const std::filesystem::path folder =
        std::filesystem::path(temp) / ("quillaro check " + std::to_string(GetCurrentProcessId()));
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::filesystem::path program = folder / "quillaro-check.exe";
    std::filesystem::copy_file(CHECK_STAND_IN, program);
    const platform::windows::UniqueHandle stop(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    const auto run = platform::windows::RunCheckProgram(program.string(), stop.get());
    EXPECT_EQ(run(ScheduledTest::Short), 10u);
    EXPECT_EQ(run(ScheduledTest::Extended), 20u);
    EXPECT_EQ(platform::windows::RunCheckProgram((folder / "missing.exe").string(),
                                                 stop.get())(ScheduledTest::Short),
              std::nullopt);
    SetEvent(stop.get());
    EXPECT_EQ(run(ScheduledTest::Short), std::nullopt);
    std::filesystem::remove_all(folder);
}

} // namespace
