/*
 * Starts or aborts a self-test on the drives an order names and, when asked, waits for their
 * results, reporting through the console it is given. RunSelfTest lists the positions that answer
 * self-test queries and starts the command on each through a Run. Only then does it wait for the
 * started ones in turn, so the tests run on all drives at once. Each outcome is folded into one
 * status with Worse, which becomes the exit status. The name table serves both for parsing a
 * command name and for printing one.
 */
#include "SelfTestRun.h"

#include "DriveCheck.h"
#include "SelfTestText.h"

#include "PositionNames.h"

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr std::array<std::pair<std::string_view, SelfTestCommand>, 4> kCommandNames{{
    {"short", SelfTestCommand::Short},
    {"extended", SelfTestCommand::Extended},
    {"conveyance", SelfTestCommand::Conveyance},
    {"abort", SelfTestCommand::Abort},
}};

std::string_view CommandName(SelfTestCommand command)
{
    return std::ranges::find(kCommandNames, command,
                             &std::pair<std::string_view, SelfTestCommand>::second)
        ->first;
}

// The test the command starts, as the log names its entries.
SelfTestType TypeOf(SelfTestCommand command)
{
    // Abort starts no test, so it maps to Other; Result compares this with the type of the log's
    // newest entry.
    switch (command) {
    case SelfTestCommand::Short:
        return SelfTestType::Short;
    case SelfTestCommand::Extended:
        return SelfTestType::Extended;
    case SelfTestCommand::Conveyance:
        return SelfTestType::Conveyance;
    case SelfTestCommand::Abort:
        break;
    }
    return SelfTestType::Other;
}

// 0 for Abort and wherever the capability gives no time; callers read 0 as no estimate.
unsigned RecommendedMinutes(const SelfTestCapability& capability, SelfTestCommand command)
{
    switch (command) {
    case SelfTestCommand::Short:
        return capability.shortMinutes;
    case SelfTestCommand::Extended:
        return capability.extendedMinutes;
    case SelfTestCommand::Conveyance:
        return capability.conveyanceMinutes;
    case SelfTestCommand::Abort:
        break;
    }
    return 0;
}

// Who may start a test, in the words of the system the check runs on.
constexpr std::string_view kRightNeeded =
#ifdef _WIN32
    "starting a self-test needs administrator rights: run quillaro-check from an elevated "
    "prompt";
#else
    "starting a self-test needs root, or membership of the group that owns the disk's device "
    "node (disk on Debian)";
#endif

// One drive the run concerns: its position's name and device, as the check's lines start.
struct Drive {
    DriveSlot Position = 0;
    std::string Name; // "Primary Master: /dev/sda"
    DriveSelfTests Tests;
};

class Run {
public:
    Run(platform::DiskBackend& disk, const SelfTestOrder& order, const SelfTestConsole& console)
        : disk_(disk), order_(order), console_(console)
    {
    }

    int Status() const { return static_cast<int>(status_); }

    void Start(const Drive& drive)
    {
        const SelfTestStart outcome = StartSelfTest(disk_, drive.Position, order_.Command);
        const std::string test(CommandName(order_.Command));
        switch (outcome) {
        case SelfTestStart::Started:
            console_.Line(CheckStatus::Ok, drive.Name + ", " + StartedText(drive.Tests));
            // Only a started test under an order to wait is queued, and never an abort, which
            // leaves nothing to wait for.
            if (order_.Wait && order_.Command != SelfTestCommand::Abort)
                started_.push_back(drive);
            return;
        case SelfTestStart::NotSupported:
            console_.Note(drive.Name + ", does not run " +
                          (order_.Command == SelfTestCommand::Abort ? std::string("self-tests")
                                                                    : test + " self-tests"));
            break;
        case SelfTestStart::AlreadyRunning:
            // The percentage is the one read when the drives were listed.
            console_.Note(drive.Name + ", a self-test is running already, " +
                          std::to_string(drive.Tests.progress.percentRemaining) +
                          "% remaining: left alone (stop it with --self-test abort)");
            break;
        case SelfTestStart::NeedsRights:
            console_.Problem(drive.Name + ", " + std::string(kRightNeeded));
            break;
        case SelfTestStart::Failed:
            console_.Problem(drive.Name + ", " +
                             (order_.Command == SelfTestCommand::Abort
                                  ? std::string("the self-test could not be aborted")
                                  : "the " + test + " self-test could not be started") +
                             ": the drive or its driver refused the command");
            break;
        }
        // Every outcome but Started reaches here and raises the run's status to at least Unknown.
        status_ = Worse(status_, CheckStatus::Unknown);
    }

    // Each started test in turn, until the drive logs its result; the tests run meanwhile on
    // the other drives.
    void AwaitResults()
    {
        // The tests were all started before this, so waiting for one drive delays only the polling
        // of the next, not its test.
        for (const Drive& drive : started_)
            status_ = Worse(status_, AwaitResult(drive));
    }

private:
    std::string StartedText(const DriveSelfTests& tests) const
    {
        if (order_.Command == SelfTestCommand::Abort)
            return "self-test aborted";
        std::string text = std::string(CommandName(order_.Command)) + " self-test started";
        // A time of 0 adds no estimate: "short self-test started, about 2 minutes".
        if (const unsigned minutes = RecommendedMinutes(tests.capability, order_.Command))
            text += ", about " + std::to_string(minutes) + (minutes == 1 ? " minute" : " minutes");
        return text;
    }

    // A drive that never ends its test (odd firmware) is waited for three times the time it
    // gives, or a day when it gives none; the test goes on.
    CheckStatus AwaitResult(const Drive& drive)
    {
        const std::chrono::seconds interval = PollInterval(drive.Tests.capability, order_.Command);
        const unsigned minutes = RecommendedMinutes(drive.Tests.capability, order_.Command);
        // Example: a 2-minute test is polled every 6 s and waited for 360 s, at most 60 polls; a
        // test with no time is polled every 60 s for a day.
        const std::chrono::seconds patience =
            minutes > 0 ? std::chrono::seconds(3 * 60 * minutes) : std::chrono::seconds(24h);
        // `waited` counts only the sleeps, not the time spent reading the drive.
        for (std::chrono::seconds waited{}; waited < patience; waited += interval) {
            // A drive may take a moment to tell the test it just took as running.
            console_.Sleep(interval);
            // A failed read ends the wait for this drive with Unknown; the other drives are still
            // waited for.
            const auto tests = ReadSelfTests(disk_, drive.Position);
            if (!tests) {
                console_.Problem(drive.Name +
                                 ", the drive no longer tells its self-test's progress");
                return CheckStatus::Unknown;
            }
            if (!tests->progress.running)
                return Result(drive, *tests);
            if (console_.Progress)
                console_.Progress(drive.Name + ", " + std::string(CommandName(order_.Command)) +
                                  " self-test, " +
                                  std::to_string(tests->progress.percentRemaining) + "% remaining");
        }
        console_.Problem(
            drive.Name + ", the " + std::string(CommandName(order_.Command)) +
            " self-test still runs after " +
            std::to_string(std::chrono::duration_cast<std::chrono::minutes>(patience).count()) +
            " minutes: no longer waited for");
        return CheckStatus::Unknown;
    }

    // The log's newest entry, the test just run when it is of that kind.
    CheckStatus Result(const Drive& drive, const DriveSelfTests& tests)
    {
        // No log, or an empty one, counts as no result.
        const SelfTestEntry* newest = tests.log && !tests.log->newestFirst.empty()
                                          ? &tests.log->newestFirst.front()
                                          : nullptr;
        // A newest entry of another type means the drive logged nothing for the test just started.
        if (newest == nullptr || newest->type != TypeOf(order_.Command)) {
            console_.Problem(drive.Name + ", the drive logged no result of its " +
                             std::string(CommandName(order_.Command)) + " self-test");
            return CheckStatus::Unknown;
        }
        // Passed is Ok, Failed Critical, any other result Unknown.
        const CheckStatus status = newest->result == SelfTestResult::Passed ? CheckStatus::Ok
                                   : newest->result == SelfTestResult::Failed
                                       ? CheckStatus::Critical
                                       : CheckStatus::Unknown;
        std::string summary = SelfTestSummary(tests);
        summary.front() = 'l'; // "last self-test: ...", after the drive's name
        console_.Line(status, drive.Name + ", " + summary);
        return status;
    }

    platform::DiskBackend& disk_;
    const SelfTestOrder& order_;
    const SelfTestConsole& console_;
    // Starts at Ok and only ever rises through Worse.
    CheckStatus status_ = CheckStatus::Ok;
    std::vector<Drive> started_;
};

// The drives the order names that answer the self-test queries: ATA and NVMe drives.
std::vector<Drive> DrivesOf(platform::DiskBackend& disk, const SelfTestOrder& order)
{
    std::vector<Drive> drives;
    for (DriveSlot slot = 0; slot < kPositionCount; ++slot) {
        // An order for one position skips all others.
        if (order.Position && *order.Position != slot)
            continue;
        // Positions whose self-tests cannot be read are left out without a word.
        if (auto tests = ReadSelfTests(disk, slot))
            drives.push_back(
                {slot, std::string(platform::PositionName(slot)) + ": " + DeviceName(disk, slot),
                 std::move(*tests)});
    }
    return drives;
}

} // namespace

int RunSelfTest(platform::DiskBackend& disk, const SelfTestOrder& order,
                const SelfTestConsole& console)
{
    const std::vector<Drive> drives = DrivesOf(disk, order);
    if (drives.empty()) {
        // As the check says it: no permission, no disk service, or no drive.
        if (!order.Position && disk.Notes().AccessProblem.empty()) {
            // Reached only when the order covers every position and the back end found no access
            // problem: no drive at all, which exits with kNoDriveStatus (4) as the check does.
            console.Note(NothingCheckedReason(disk));
            return kNoDriveStatus;
        }
        // Otherwise Unknown (3): a named position without an access problem reads "Primary Master:
        // no ATA or NVMe drive there", anything else gives the back end's reason.
        console.Problem(order.Position && disk.Notes().AccessProblem.empty()
                            ? std::string(platform::PositionName(*order.Position)) +
                                  ": no ATA or NVMe drive there"
                            : NothingCheckedReason(disk));
        return static_cast<int>(CheckStatus::Unknown);
    }
    Run run(disk, order, console);
    for (const Drive& drive : drives)
        run.Start(drive);
    run.AwaitResults();
    return run.Status();
}

std::chrono::seconds PollInterval(const SelfTestCapability& capability, SelfTestCommand command)
{
    const unsigned minutes = RecommendedMinutes(capability, command);
    if (minutes == 0)
        return 60s;
    // About 20 polls over the drive's time, kept between 5 and 60 s: 2 minutes gives 6 s, 1 minute
    // gives 3 s raised to 5 s, and 30 minutes gives 90 s cut to 60 s.
    return std::clamp(std::chrono::seconds(minutes * 60 / 20), std::chrono::seconds(5), 60s);
}

std::optional<SelfTestCommand> SelfTestCommandNamed(std::string_view name)
{
    // An exact, case-sensitive match on the table's names; any other name gives no command.
    const auto named = std::ranges::find(kCommandNames, name,
                                         &std::pair<std::string_view, SelfTestCommand>::first);
    if (named == kCommandNames.end())
        return std::nullopt;
    return named->second;
}
