/*
 * Starts the drives' scheduled self-tests. Run wakes at the next due time or after kLookAgain.
 * Look then reads the configuration and steps the extended test before the short one. Step lets
 * StepSchedule decide whether a test runs now and when it is next due, and keeps that due time,
 * the last run's time and the check's exit status under the SelfTestSchedule subkey of
 * HKEY_LOCAL_MACHINE. A run starts the check program with --self-test and waits for it up to
 * kCheckWaitMs or until stop.
 */
#include "SelfTestScheduler.h"

#include "ServiceConfiguration.h"
#include "UniqueHandle.h"

#include <algorithm>
#include <random>
#include <vector>

namespace platform::windows {
namespace {

using namespace std::chrono;
using diskservice::ScheduledTest;

// Installed beside the service (installer/windows/Quillaro.wxs).
constexpr char kCheckProgram[] = "quillaro-check.exe";

// The status kept for a check that could not be run or did not end in time.
constexpr DWORD kNotRun = 0xFFFFFFFF;

// Starting a test returns at once; a check still running after this is stuck on a drive.
constexpr DWORD kCheckWaitMs = 300000;

const char* TestWord(ScheduledTest test)
{
    return test == ScheduledTest::Short ? "short" : "extended";
}

// Gives names such as NextShortSelfTest, LastExtendedSelfTest and LastShortSelfTestStatus.
std::string ValueName(const char* when, ScheduledTest test, const char* what = "")
{
    return std::string(when) + (test == ScheduledTest::Short ? "Short" : "Extended") + "SelfTest" +
           what;
}

std::optional<sys_seconds> ReadTime(const std::string& key, const std::string& name)
{
    std::uint64_t seconds = 0;
    DWORD size = sizeof seconds;
    // A missing value, or one not of REG_QWORD type, gives nothing.
    if (RegGetValueA(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str(), RRF_RT_REG_QWORD, nullptr,
                     &seconds, &size) != ERROR_SUCCESS)
        return std::nullopt;
    // Kept as unsigned seconds since the system clock's epoch and cast back as signed.
    return sys_seconds(std::chrono::seconds(static_cast<std::int64_t>(seconds)));
}

void WriteValue(const std::string& key, const std::string& name, DWORD type, const void* data,
                DWORD size)
{
    HKEY opened = nullptr;
    // Makes the subkey when it is absent; a failure to open or set the value is not reported.
    if (RegCreateKeyExA(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        &opened, nullptr) != ERROR_SUCCESS)
        return;
    RegSetValueExA(opened, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
    RegCloseKey(opened);
}

void WriteTime(const std::string& key, const std::string& name, sys_seconds time)
{
    const auto seconds = static_cast<std::uint64_t>(time.time_since_epoch().count());
    WriteValue(key, name, REG_QWORD, &seconds, sizeof seconds);
}

void DeleteValue(const std::string& key, const std::string& name)
{
    RegDeleteKeyValueA(HKEY_LOCAL_MACHINE, key.c_str(), name.c_str());
}

sys_seconds Now()
{
    // Whole seconds, the precision the registry values keep.
    return floor<std::chrono::seconds>(system_clock::now());
}

} // namespace

std::string CheckProgramBesideService()
{
    std::vector<char> self(MAX_PATH);
    DWORD length = 0;
    // A length equal to the buffer's size means the path was cut short, so the buffer doubles, 260
    // to 520 and on, until the path fits.
    while ((length = GetModuleFileNameA(nullptr, self.data(), static_cast<DWORD>(self.size()))) ==
           self.size())
        self.resize(self.size() * 2);
    const std::string path(self.data(), length);
    const auto folderEnd = path.find_last_of('\\');
    // With no backslash there is no folder; the empty path makes every run return nothing.
    if (folderEnd == std::string::npos)
        return {};
    return path.substr(0, folderEnd + 1) + kCheckProgram;
}

CheckRunner RunCheckProgram(std::string program, HANDLE stop)
{
    return [program = std::move(program), stop](ScheduledTest test) -> std::optional<DWORD> {
        if (program.empty() || WaitForSingleObject(stop, 0) == WAIT_OBJECT_0)
            return std::nullopt;
        // A std::string rather than a literal, because CreateProcessA takes its command line as
        // writable memory.
        std::string command = "\"" + program + "\" --self-test " + TestWord(test);
        STARTUPINFOA startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        if (CreateProcessA(program.c_str(), command.data(), nullptr, nullptr, FALSE,
                           CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process) == 0)
            return std::nullopt;
        const UniqueHandle child(process.hProcess);
        CloseHandle(process.hThread);
        const HANDLE waited[] = {child.get(), stop};
        // A stop, the timeout or a failed wait ends the child and counts as no run.
        if (WaitForMultipleObjects(2, waited, FALSE, kCheckWaitMs) != WAIT_OBJECT_0) {
            TerminateProcess(child.get(), ERROR_TIMEOUT);
            return std::nullopt;
        }
        DWORD status = 0;
        if (GetExitCodeProcess(child.get(), &status) == 0)
            return std::nullopt;
        return status;
    };
}

std::chrono::seconds RandomScheduleDelay(ScheduledTest test)
{
    std::random_device source;
    // A delay from zero to the test's spread, both ends included, drawn from the system's random
    // source.
    std::uniform_int_distribution<std::int64_t> delay(0, diskservice::ScheduleSpread(test).count());
    return std::chrono::seconds(delay(source));
}

minutes LocalOffset()
{
    SYSTEMTIME utc{};
    GetSystemTime(&utc);
    SYSTEMTIME local{};
    FILETIME utcTime{};
    FILETIME localTime{};
    // When any conversion fails, local time is treated as UTC.
    if (SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local) == 0 ||
        SystemTimeToFileTime(&utc, &utcTime) == 0 || SystemTimeToFileTime(&local, &localTime) == 0)
        return minutes(0);
    // The offset is local minus UTC ticks, rounded to minutes: 36,000,000,000 ticks ahead gives 60
    // minutes.
    const auto ticks = [](FILETIME time) {
        return static_cast<std::int64_t>(static_cast<std::uint64_t>(time.dwHighDateTime) << 32 |
                                         time.dwLowDateTime);
    };
    // File times count 100-nanosecond ticks.
    return round<minutes>(
        duration<std::int64_t, std::ratio<1, 10000000>>(ticks(localTime) - ticks(utcTime)));
}

SelfTestScheduler::SelfTestScheduler(std::string serviceKey, CheckRunner runCheck,
                                     std::function<seconds(ScheduledTest)> randomDelay)
    : serviceKey_(std::move(serviceKey)), stateKey_(serviceKey_ + R"(\SelfTestSchedule)"),
      runCheck_(std::move(runCheck)), randomDelay_(std::move(randomDelay))
{
}

std::optional<sys_seconds> SelfTestScheduler::Step(ScheduledTest test, bool on, sys_seconds now,
                                                   minutes localOffset)
{
    const std::string next = ValueName("Next", test);
    // A test turned off loses its due time, so StepSchedule gets none when it is turned on again.
    if (!on) {
        DeleteValue(stateKey_, next);
        return std::nullopt;
    }
    const diskservice::ScheduleStep step = diskservice::StepSchedule(
        test, now, ReadTime(stateKey_, next), localOffset, randomDelay_(test));
    // The new due time is written before the check runs, so a check that hangs or is stopped still
    // leaves it kept.
    WriteTime(stateKey_, next, step.nextDue);
    if (step.run) {
        // A check that could not start, was stopped or ran past its wait is recorded as kNotRun,
        // at the time the step began.
        const DWORD status = runCheck_(test).value_or(kNotRun);
        WriteTime(stateKey_, ValueName("Last", test), now);
        WriteValue(stateKey_, ValueName("Last", test, "Status"), REG_DWORD, &status, sizeof status);
    }
    return step.nextDue;
}

std::optional<sys_seconds> SelfTestScheduler::Look(sys_seconds now, minutes localOffset)
{
    const ServiceConfiguration settings = ReadServiceConfiguration(serviceKey_);
    // The extended test first: when both are due, a short test started first would leave the
    // extended one refused as "already running", while the extended test covers the short one's.
    const auto nextExtended =
        Step(ScheduledTest::Extended, settings.MonthlyExtendedSelfTest, now, localOffset);
    const auto nextShort =
        Step(ScheduledTest::Short, settings.WeeklyShortSelfTest, now, localOffset);
    // The earlier of the two due times, or the due time of the one test that is on; nothing when
    // both are off.
    if (nextShort && nextExtended)
        return std::min(*nextShort, *nextExtended);
    return nextShort ? nextShort : nextExtended;
}

void SelfTestScheduler::Run(HANDLE stop)
{
    for (;;) {
        const sys_seconds now = Now();
        const auto next = Look(now, LocalOffset());
        // At least one second, so a due time already past does not spin the loop, and at most
        // kLookAgain, so the settings are read again.
        const auto wait =
            next ? std::clamp<std::chrono::seconds>(*next - now, seconds(1), kLookAgain)
                 : std::chrono::seconds(kLookAgain);
        // A signalled stop and a failed wait both end the loop.
        if (WaitForSingleObject(stop, static_cast<DWORD>(milliseconds(wait).count())) !=
            WAIT_TIMEOUT)
            return;
    }
}

} // namespace platform::windows
