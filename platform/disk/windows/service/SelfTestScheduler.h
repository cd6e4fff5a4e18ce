#pragma once
// The disk service's self-test schedule at work (the calendar is SelfTestSchedule.h). While the
// service runs, it reads its Parameters (ServiceConfiguration.h) and, for each test that is on
// and due, starts that test on every drive by running
//   quillaro-check.exe --self-test short|extended
// from the service's own folder, as the Debian timers' service does (the extended test before
// the short one when both are due); quillaro-check checks that each drive supports the test and
// leaves a test already running alone. It keeps its times in the service's key, under
// SelfTestSchedule:
//   NextShortSelfTest, NextExtendedSelfTest      REG_QWORD  when the test falls due next
//   LastShortSelfTest, LastExtendedSelfTest      REG_QWORD  when it was last started
//                                                           (both in seconds since 1970 UTC)
//   LastShortSelfTestStatus, LastExtendedSelfTestStatus
//                                                REG_DWORD  quillaro-check's exit status then;
//                                                           FFFFFFFF when it could not be run
//                                                           or did not end in time
// A test turned off loses its next time, so that turned on again it waits for its next calendar
// time. The key goes with the service when it is removed.

#include "SelfTestSchedule.h"

#include <windows.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

namespace platform::windows {

// Runs quillaro-check for `test` and waits for it: its exit status, nothing when it could not
// be run or did not end in time.
using CheckRunner = std::function<std::optional<DWORD>(diskservice::ScheduledTest test)>;

// quillaro-check.exe in the folder of this process's program (the service's); empty when that
// folder cannot be told.
std::string CheckProgramBesideService();

// Runs `program` --self-test short|extended, each run bounded, and none once `stop` is
// signalled (one running is then ended).
CheckRunner RunCheckProgram(std::string program, HANDLE stop);

// A delay drawn evenly from 0 to the test's spread.
std::chrono::seconds RandomScheduleDelay(diskservice::ScheduledTest test);

// The system's local time now, less UTC.
std::chrono::minutes LocalOffset();

class SelfTestScheduler {
public:
    // How often the schedule is looked at even when nothing falls due: its settings may change,
    // the clock jump or the machine sleep through a time.
    static constexpr std::chrono::minutes kLookAgain{15};

    // `serviceKey`: the service's key under HKEY_LOCAL_MACHINE.
    SelfTestScheduler(std::string serviceKey, CheckRunner runCheck,
                      std::function<std::chrono::seconds(diskservice::ScheduledTest)> randomDelay =
                          RandomScheduleDelay);

    // Starts the tests due at `now`, keeps the times, and tells when a test falls due next;
    // nothing while the schedule is off.
    std::optional<std::chrono::sys_seconds> Look(std::chrono::sys_seconds now,
                                                 std::chrono::minutes localOffset);

    // Looks when a test falls due and at least every kLookAgain, until `stop` is signalled.
    void Run(HANDLE stop);

private:
    std::optional<std::chrono::sys_seconds> Step(diskservice::ScheduledTest test, bool on,
                                                 std::chrono::sys_seconds now,
                                                 std::chrono::minutes localOffset);

    std::string serviceKey_;
    std::string stateKey_;
    CheckRunner runCheck_;
    std::function<std::chrono::seconds(diskservice::ScheduledTest)> randomDelay_;
};

} // namespace platform::windows
