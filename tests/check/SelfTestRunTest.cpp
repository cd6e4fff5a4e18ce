// quillaro-check --self-test on simulated drives with self-test logs (drivesets/self-tests):
// which drives take the start, what each line says and the exit status; the refusals, by the
// drive and by a transport that withholds the right to change a drive; and --wait until the
// drive logs its result.

#include "SelfTestRun.h"

#include "DriverCallTranslation.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

using platform::disk::DiskRequest;
using platform::sim::SimulatedDriver;
using namespace std::chrono_literals;

// Primary Master: a Fujitsu drive, idle, that polls 2 minutes for a short test and 143 for an
// extended one (its skdump); Primary Slave: an ATA drive testing, 70% remaining; Secondary
// Master: an NVMe drive, idle, with a 30-minute extended test; Secondary Slave: an NVMe drive
// running an extended test, 60% complete.
platform::sim::DriveSet SelfTestDrives()
{
    return platform::sim::LoadDriveSet(QUILLARO_SELF_TESTS_SET);
}

Sector LogFile(const std::string& name)
{
    std::ifstream file(std::filesystem::path(QUILLARO_SELF_TEST_DATA_DIR) / name, std::ios::binary);
    Sector sector{};
    file.read(reinterpret_cast<char*>(sector.data()), static_cast<std::streamsize>(sector.size()));
    EXPECT_TRUE(file) << name;
    return sector;
}

// What a run said, each kind in order.
struct Said {
    std::vector<std::pair<CheckStatus, std::string>> lines;
    std::vector<std::string> notes;
    std::vector<std::string> problems;
    std::vector<std::string> progress;
    std::vector<std::chrono::seconds> sleeps;
};

SelfTestConsole ConsoleInto(Said& said, std::function<void()> whileAsleep = {})
{
    SelfTestConsole console;
    console.Line = [&said](CheckStatus status, const std::string& line) {
        said.lines.emplace_back(status, line);
    };
    console.Note = [&said](const std::string& note) { said.notes.push_back(note); };
    console.Problem = [&said](const std::string& problem) { said.problems.push_back(problem); };
    console.Progress = [&said](const std::string& line) { said.progress.push_back(line); };
    console.Sleep = [&said, whileAsleep](std::chrono::seconds interval) {
        said.sleeps.push_back(interval);
        if (whileAsleep)
            whileAsleep();
    };
    return console;
}

SelfTestOrder Order(SelfTestCommand command, std::optional<DriveSlot> position, bool wait = false)
{
    SelfTestOrder order;
    order.Command = command;
    order.Position = position;
    order.Wait = wait;
    return order;
}

TEST(SelfTestRun, StartsAtOnePositionOrLeavesTheDriveAlone)
{
    struct Case {
        SelfTestCommand command;
        DriveSlot position;
        int status;
        std::vector<std::pair<CheckStatus, std::string>> lines;
        std::vector<std::string> notes;
        std::vector<DiskRequest> taken;
    };
    for (const Case& c : std::vector<Case>{
             {SelfTestCommand::Short,
              0,
              0,
              {{CheckStatus::Ok, "Primary Master: primary-master, short self-test started, about 2 "
                                 "minutes"}},
              {},
              {DiskRequest::StartShortSelfTest}},
             {SelfTestCommand::Conveyance,
              0,
              0,
              {{CheckStatus::Ok, "Primary Master: primary-master, conveyance self-test started, "
                                 "about 2 minutes"}},
              {},
              {DiskRequest::StartConveyanceSelfTest}},
             {SelfTestCommand::Extended,
              2,
              0,
              {{CheckStatus::Ok, "Secondary Master: secondary-master, extended self-test started, "
                                 "about 30 minutes"}},
              {},
              {DiskRequest::NvmeStartExtendedSelfTest}},
             // NVMe has no conveyance test.
             {SelfTestCommand::Conveyance,
              2,
              3,
              {},
              {"Secondary Master: secondary-master, does not run conveyance self-tests"},
              {}},
             {SelfTestCommand::Short,
              1,
              3,
              {},
              {"Primary Slave: primary-slave, a self-test is running already, 70% remaining: left "
               "alone (stop it with --self-test abort)"},
              {}},
             {SelfTestCommand::Abort,
              3,
              0,
              {{CheckStatus::Ok, "Secondary Slave: secondary-slave, self-test aborted"}},
              {},
              {DiskRequest::NvmeAbortSelfTest}},
         }) {
        SCOPED_TRACE(c.position);
        SimulatedDriver drives(SelfTestDrives());
        Said said;
        // --wait with an abort returns at once (the simulated drive's started tests never end).
        const bool wait = c.command == SelfTestCommand::Abort;
        EXPECT_EQ(RunSelfTest(drives, Order(c.command, c.position, wait), ConsoleInto(said)),
                  c.status);
        EXPECT_EQ(said.lines, c.lines);
        EXPECT_EQ(said.notes, c.notes);
        EXPECT_EQ(said.problems, std::vector<std::string>{});
        std::vector<platform::disk::RequestAt> taken;
        for (const DiskRequest request : c.taken)
            taken.push_back({c.position, request});
        EXPECT_EQ(drives.SelfTestCommands(), taken);
        EXPECT_TRUE(said.sleeps.empty());
    }
}

// The timers' form: every drive that can take the test, the others left alone, each said.
TEST(SelfTestRun, WithoutAPositionEveryDriveIsAsked)
{
    SimulatedDriver drives(SelfTestDrives());
    Said said;
    EXPECT_EQ(RunSelfTest(drives, Order(SelfTestCommand::Short, std::nullopt), ConsoleInto(said)),
              3);
    EXPECT_EQ(drives.SelfTestCommands(),
              (std::vector<platform::disk::RequestAt>{{0, DiskRequest::StartShortSelfTest},
                                                      {2, DiskRequest::NvmeStartShortSelfTest}}));
    ASSERT_EQ(said.lines.size(), 2u);
    EXPECT_EQ(said.lines[1].second, "Secondary Master: secondary-master, short self-test started");
    EXPECT_EQ(said.notes,
              (std::vector<std::string>{
                  "Primary Slave: primary-slave, a self-test is running already, 70% remaining: "
                  "left alone (stop it with --self-test abort)",
                  "Secondary Slave: secondary-slave, a self-test is running already, 40% "
                  "remaining: left alone (stop it with --self-test abort)"}));

    // Every drive idle: every one starts.
    platform::sim::DriveSet idle = SelfTestDrives();
    idle.positions[1].present = false;
    idle.positions[3].nvme = false;
    SimulatedDriver idleDrives(idle);
    Said started;
    EXPECT_EQ(RunSelfTest(idleDrives, Order(SelfTestCommand::Extended, std::nullopt),
                          ConsoleInto(started)),
              0);
    EXPECT_EQ(started.lines.size(), 2u);
    EXPECT_TRUE(started.notes.empty());
}

// A transport that refuses every request that changes a drive, as the helpers and the disk
// service refuse a caller without the right: the driver call fails with access denied.
class WithoutTheRightToChange final : public platform::DiskBackend {
public:
    explicit WithoutTheRightToChange(SimulatedDriver& drives) : drives_(drives) {}

    BOOL GetVersionExA(OSVERSIONINFOA& info) override { return drives_.GetVersionExA(info); }
    HANDLE CreateFileA(const char* path, DWORD access, DWORD share, DWORD disposition) override
    {
        return drives_.CreateFileA(path, access, share, disposition);
    }
    BOOL DeviceIoControl(HANDLE device, DWORD code, const void* in, DWORD inSize, void* out,
                         DWORD outSize, DWORD& returned) override
    {
        const auto call = platform::disk::RequestOfCall(code, in, inSize);
        denied_ = call && platform::disk::RowOf(call->request).access ==
                              platform::disk::Access::ChangesDrive;
        return !denied_ &&
               drives_.DeviceIoControl(device, code, in, inSize, out, outSize, returned);
    }
    BOOL CloseHandle(HANDLE handle) override { return drives_.CloseHandle(handle); }
    DWORD GetLastError() const override
    {
        return denied_ ? ERROR_ACCESS_DENIED : drives_.GetLastError();
    }

private:
    SimulatedDriver& drives_;
    bool denied_ = false;
};

TEST(SelfTestRun, ARefusalIsSaidAndFailsTheRun)
{
    for (const DriveSlot position : {0, 2}) { // ATA and NVMe
        SCOPED_TRACE(position);
        platform::sim::DriveSet set = SelfTestDrives();
        SimulatedDriver drives(set);
        WithoutTheRightToChange transport(drives);
        Said said;
        EXPECT_EQ(
            RunSelfTest(transport, Order(SelfTestCommand::Short, position), ConsoleInto(said)), 3);
        ASSERT_EQ(said.problems.size(), 1u);
#ifdef _WIN32
        EXPECT_TRUE(said.problems[0].ends_with(", starting a self-test needs administrator "
                                               "rights: run quillaro-check from an elevated "
                                               "prompt"))
#else
        EXPECT_TRUE(said.problems[0].ends_with(", starting a self-test needs root, or membership "
                                               "of the group that owns the disk's device node "
                                               "(disk on Debian)"))
#endif
            << said.problems[0];
        EXPECT_TRUE(said.lines.empty());

        set.positions[static_cast<std::size_t>(position)].selfTestStartRefused = true;
        SimulatedDriver refusing(set);
        Said refused;
        EXPECT_EQ(
            RunSelfTest(refusing, Order(SelfTestCommand::Short, position), ConsoleInto(refused)),
            3);
        ASSERT_EQ(refused.problems.size(), 1u);
        EXPECT_TRUE(refused.problems[0].ends_with(", the short self-test could not be started: the "
                                                  "drive or its driver refused the command"))
            << refused.problems[0];
        EXPECT_TRUE(refusing.SelfTestCommands().empty());
    }
}

TEST(SelfTestRun, NoDriveToTest)
{
    platform::sim::DriveSet none = SelfTestDrives();
    for (auto& position : none.positions)
        position = {};
    SimulatedDriver drives(none);
    Said everyDrive;
    EXPECT_EQ(
        RunSelfTest(drives, Order(SelfTestCommand::Short, std::nullopt), ConsoleInto(everyDrive)),
        kNoDriveStatus);
    EXPECT_EQ(everyDrive.notes, std::vector<std::string>{"no drive at any of the four positions"});
    Said onePosition;
    EXPECT_EQ(RunSelfTest(drives, Order(SelfTestCommand::Short, 1), ConsoleInto(onePosition)), 3);
    EXPECT_EQ(onePosition.problems,
              std::vector<std::string>{"Primary Slave: no ATA or NVMe drive there"});
}

// --wait: the progress at each look, then the log's newest entry as the result. The drive
// finishes after the second look, logging what the hand-made log holds (smartctl's reading
// beside it).
TEST(SelfTestRun, WaitsForTheLoggedResult)
{
    struct Case {
        const char* log;
        int status;
        std::vector<std::pair<CheckStatus, std::string>> lines;
        std::vector<std::string> problems;
    };
    const std::string started = "Primary Master: primary-master, extended self-test started, "
                                "about 143 minutes";
    for (const Case& c : std::vector<Case>{
             {"ata-failed-read.bin",
              2,
              {{CheckStatus::Ok, started},
               {CheckStatus::Critical, "Primary Master: primary-master, last self-test: extended, "
                                       "failed at LBA 1234567, at 1010 hours"}},
              {}},
             {"ata-wrapped.bin",
              0,
              {{CheckStatus::Ok, started},
               {CheckStatus::Ok, "Primary Master: primary-master, last self-test: extended, "
                                 "completed without error, at 122 hours"}},
              {}},
             // The newest entry is a short test: not the one waited for.
             {"ata-full.bin",
              3,
              {{CheckStatus::Ok, started}},
              {"Primary Master: primary-master, the drive logged no result of its extended "
               "self-test"}},
         }) {
        SCOPED_TRACE(c.log);
        SimulatedDriver drives(SelfTestDrives());
        platform::sim::SimulatedPosition& drive = drives.Drives().positions[0];
        const Sector finished = LogFile(c.log);
        int looks = 0;
        const auto drivesTest = [&] {
            // The execution status byte of SMART READ DATA: Fh and the tenths remaining, then 0
            // once done; its last byte keeps the sector's sum at zero.
            const BYTE status = ++looks == 1 ? 0xF4 : 0x00;
            drive.values.back() =
                static_cast<BYTE>(drive.values.back() + drive.values[363] - status);
            drive.values[363] = status;
            if (status == 0)
                drive.selfTestLog = finished;
        };
        Said said;
        EXPECT_EQ(RunSelfTest(drives, Order(SelfTestCommand::Extended, 0, true),
                              ConsoleInto(said, drivesTest)),
                  c.status);
        EXPECT_EQ(said.lines, c.lines);
        EXPECT_EQ(said.problems, c.problems);
        EXPECT_EQ(said.progress,
                  std::vector<std::string>{
                      "Primary Master: primary-master, extended self-test, 40% remaining"});
        // 143 minutes: a look each minute, the most.
        EXPECT_EQ(said.sleeps, (std::vector<std::chrono::seconds>{60s, 60s}));
    }
}

// A drive whose test never ends is waited for three times the time it gives: 6 minutes for the
// Fujitsu's short test, looked at every 6 seconds (a twentieth of 2 minutes), 60 looks.
TEST(SelfTestRun, AWaitForATestThatNeverEndsEnds)
{
    SimulatedDriver drives(SelfTestDrives());
    Said said;
    EXPECT_EQ(RunSelfTest(drives, Order(SelfTestCommand::Short, 0, true), ConsoleInto(said)), 3);
    EXPECT_EQ(said.sleeps, std::vector<std::chrono::seconds>(60, 6s));
    EXPECT_EQ(said.problems, std::vector<std::string>{"Primary Master: primary-master, the short "
                                                      "self-test still runs after 6 minutes: no "
                                                      "longer waited for"});
}

// How often a wait looks: a twentieth of the drive's time, between 5 seconds and a minute.
TEST(SelfTestRun, PollIntervalFollowsTheDrivesMinutes)
{
    SelfTestCapability capability;
    EXPECT_EQ(PollInterval(capability, SelfTestCommand::Short), 60s); // the drive says nothing
    capability.shortMinutes = 2;
    capability.extendedMinutes = 30;
    capability.conveyanceMinutes = 1;
    EXPECT_EQ(PollInterval(capability, SelfTestCommand::Short), 6s);
    EXPECT_EQ(PollInterval(capability, SelfTestCommand::Extended), 60s);
    EXPECT_EQ(PollInterval(capability, SelfTestCommand::Conveyance), 5s); // 3 s, at least 5
}

} // namespace
