// A drive's self-tests asked of the drive at a position through the simulated driver: what is
// read, and only with reads; which starts go out, and what the caller is told of those that
// cannot. The drives are those of drivesets/self-tests.driveset.in, whose logs
// tests/data/self-tests/README.md lays out.

#include "SelfTests.h"
#include "DeniedDisks.h"
#include "DriverCallTranslation.h"
#include "InProcessDiskService.h"
#include "SelfTestText.h"
#include "ServiceDiskBackend.h"
#include "SimulatedDriveFixture.h"
#include "sim/DriveSet.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using platform::disk::Access;
using platform::disk::DiskRequest;
using platform::disk::RequestAt;
using platform::sim::DriveSet;
using platform::sim::SimulatedDriver;
using platform::sim::SimulatedPosition;

constexpr int kFailedAta = 0;   // newest test failed at LBA 1234567
constexpr int kRunningAta = 1;  // a test running, 70% remaining; a wrapped log
constexpr int kFailedNvme = 2;  // newest test failed at LBA 100000005h
constexpr int kRunningNvme = 3; // an extended test running, 60% complete

DriveSet SelfTestSet()
{
    return platform::sim::LoadDriveSet(QUILLARO_SELF_TESTS_SET);
}

// The requests the driver was sent, as the table names them; nothing for any other call.
std::vector<DiskRequest> RequestsSent(const SimulatedDriver& driver)
{
    std::vector<DiskRequest> sent;
    for (const auto& r : driver.Requests())
        if (r.call == platform::sim::DriverRequest::Call::DeviceIoControl)
            if (const auto call = platform::disk::RequestOfCall(
                    r.controlCode, r.input.empty() ? nullptr : r.input.data(), r.inputLength))
                sent.push_back(call->request);
    return sent;
}

bool Sent(const SimulatedDriver& driver, DiskRequest request)
{
    return std::ranges::count(RequestsSent(driver), request) != 0;
}

class SelfTestsTest : public SimulatedDriveTest {};

TEST_F(SelfTestsTest, ReadsCapabilityProgressAndLogOfEachDriveWithReadsOnly)
{
    const struct {
        int position;
        bool nvme;
        SelfTestCapability capability; // ATA: as skdump reads the recorded drive
        std::size_t entries;
        const char* summary;
    } drives[] = {
        {kFailedAta,
         false,
         {true, true, true, 2, 143, 2},
         3,
         "Last self-test: extended, failed at LBA 1234567, at 1010 hours"},
        {kRunningAta,
         false,
         {true, false, true, 6, 36, 0},
         21,
         "Self-test in progress, 70% remaining"},
        {kFailedNvme,
         true,
         {true, false, true, 0, 30, 0},
         5,
         "Last self-test: extended, failed at LBA 4294967301, at 5000 hours"},
        {kRunningNvme,
         true,
         {true, false, true, 0, 30, 0},
         1,
         "Self-test in progress, 40% remaining"},
    };
    Use(SelfTestSet());
    for (const auto& drive : drives) {
        SCOPED_TRACE("position " + std::to_string(drive.position));
        Driver().ClearRequests();
        const auto tests = ReadSelfTests(Driver(), drive.position);
        ASSERT_TRUE(tests);
        EXPECT_EQ(tests->nvme, drive.nvme);
        EXPECT_EQ(tests->capability, drive.capability);
        ASSERT_TRUE(tests->log);
        EXPECT_EQ(tests->log->newestFirst.size(), drive.entries);
        EXPECT_EQ(SelfTestSummary(*tests), drive.summary);

        const auto sent = RequestsSent(Driver());
        EXPECT_TRUE(std::ranges::none_of(
            sent, [](DiskRequest r) { return platform::disk::RowOf(r).access != Access::Read; }));
        EXPECT_TRUE(Sent(Driver(),
                         drive.nvme ? DiskRequest::NvmeSelfTestLog : DiskRequest::ReadSelfTestLog));
        EXPECT_EQ(Driver().OpenHandles(), 0);
    }
}

// A log the drive does not keep is not asked for; one it refuses or garbles reads as none, what
// else the drive tells still there (but an NVMe drive's progress, which rides on its log). Where
// no drive answers there is nothing at all.
TEST_F(SelfTestsTest, LeavesOutWhatTheDriveCannotTell)
{
    const struct {
        const char* what;
        int position;
        void (*change)(SimulatedPosition&);
        bool read;
        bool logAsked;
        bool selfTests;
    } cases[] = {
        {"ATA without error logging", kFailedAta, [](SimulatedPosition& p) { p.values[370] = 0; },
         true, false, true},
        {"ATA log refused", kFailedAta, [](SimulatedPosition& p) { p.selfTestLogRefused = true; },
         true, true, true},
        {"ATA log with a bad checksum", kFailedAta,
         [](SimulatedPosition& p) { ++p.selfTestLog[511]; }, true, true, true},
        {"NVMe without Device Self-test", kFailedNvme,
         [](SimulatedPosition& p) { p.nvmeIdentify[256] = 0x0A; }, true, false, false},
        {"NVMe log refused", kRunningNvme,
         [](SimulatedPosition& p) { p.nvmeSelfTestLogRefused = true; }, true, true, true},
        {"SMART data refused", kFailedAta, [](SimulatedPosition& p) { p.valuesRefused = true; },
         false, false, false},
        {"ATAPI device", kFailedAta, [](SimulatedPosition& p) { p.atapi = true; }, false, false,
         false},
        {"no device", kFailedAta, [](SimulatedPosition& p) { p = {}; }, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DriveSet set = SelfTestSet();
        c.change(set.positions[static_cast<std::size_t>(c.position)]);
        Use(set);
        const auto tests = ReadSelfTests(Driver(), c.position);
        ASSERT_EQ(tests.has_value(), c.read);
        EXPECT_EQ(Sent(Driver(), DiskRequest::ReadSelfTestLog) ||
                      Sent(Driver(), DiskRequest::NvmeSelfTestLog),
                  c.logAsked);
        if (!tests)
            continue;
        EXPECT_FALSE(tests->log);
        EXPECT_FALSE(tests->progress.running);
        EXPECT_EQ(tests->capability.selfTests, c.selfTests);
    }
}

// Each start goes out only where the drive runs that test and runs none now (an abort always
// goes out to a drive that runs tests), to the position asked, and nothing else changes the
// drive.
TEST_F(SelfTestsTest, StartsOnlyWhatTheDriveCanRunNow)
{
    const struct {
        const char* what;
        DWORD platform;
        int position;
        void (*change)(SimulatedPosition&);
        SelfTestCommand command;
        SelfTestStart outcome;
        std::optional<DiskRequest> sent;
    } cases[] = {
        {"ATA short", VER_PLATFORM_WIN32_NT, kFailedAta, nullptr, SelfTestCommand::Short,
         SelfTestStart::Started, DiskRequest::StartShortSelfTest},
        {"ATA extended", VER_PLATFORM_WIN32_NT, kFailedAta, nullptr, SelfTestCommand::Extended,
         SelfTestStart::Started, DiskRequest::StartExtendedSelfTest},
        {"ATA conveyance", VER_PLATFORM_WIN32_NT, kFailedAta, nullptr, SelfTestCommand::Conveyance,
         SelfTestStart::Started, DiskRequest::StartConveyanceSelfTest},
        {"ATA short on 9x", VER_PLATFORM_WIN32_WINDOWS, kFailedAta, nullptr, SelfTestCommand::Short,
         SelfTestStart::Started, DiskRequest::StartShortSelfTest},
        {"ATA conveyance, not supported", VER_PLATFORM_WIN32_NT, kRunningAta,
         [](SimulatedPosition& p) { p.values[363] = 0; }, SelfTestCommand::Conveyance,
         SelfTestStart::NotSupported, std::nullopt},
        {"ATA without self-tests", VER_PLATFORM_WIN32_NT, kFailedAta,
         [](SimulatedPosition& p) { p.values[367] &= 0xEF; }, SelfTestCommand::Short,
         SelfTestStart::NotSupported, std::nullopt},
        {"ATA abort without self-tests", VER_PLATFORM_WIN32_NT, kFailedAta,
         [](SimulatedPosition& p) { p.values[367] &= 0xEF; }, SelfTestCommand::Abort,
         SelfTestStart::NotSupported, std::nullopt},
        {"ATA short while one runs", VER_PLATFORM_WIN32_NT, kRunningAta, nullptr,
         SelfTestCommand::Short, SelfTestStart::AlreadyRunning, std::nullopt},
        {"ATA abort while one runs", VER_PLATFORM_WIN32_NT, kRunningAta, nullptr,
         SelfTestCommand::Abort, SelfTestStart::Started, DiskRequest::AbortSelfTest},
        {"ATA start the drive refuses", VER_PLATFORM_WIN32_NT, kFailedAta,
         [](SimulatedPosition& p) { p.selfTestStartRefused = true; }, SelfTestCommand::Short,
         SelfTestStart::Failed, std::nullopt},
        {"NVMe short", VER_PLATFORM_WIN32_NT, kFailedNvme, nullptr, SelfTestCommand::Short,
         SelfTestStart::Started, DiskRequest::NvmeStartShortSelfTest},
        {"NVMe extended", VER_PLATFORM_WIN32_NT, kFailedNvme, nullptr, SelfTestCommand::Extended,
         SelfTestStart::Started, DiskRequest::NvmeStartExtendedSelfTest},
        {"NVMe conveyance", VER_PLATFORM_WIN32_NT, kFailedNvme, nullptr,
         SelfTestCommand::Conveyance, SelfTestStart::NotSupported, std::nullopt},
        {"NVMe without Device Self-test", VER_PLATFORM_WIN32_NT, kFailedNvme,
         [](SimulatedPosition& p) { p.nvmeIdentify[256] = 0x0A; }, SelfTestCommand::Short,
         SelfTestStart::NotSupported, std::nullopt},
        {"NVMe short while one runs", VER_PLATFORM_WIN32_NT, kRunningNvme, nullptr,
         SelfTestCommand::Short, SelfTestStart::AlreadyRunning, std::nullopt},
        {"NVMe abort while one runs", VER_PLATFORM_WIN32_NT, kRunningNvme, nullptr,
         SelfTestCommand::Abort, SelfTestStart::Started, DiskRequest::NvmeAbortSelfTest},
        {"NVMe command the drive fails", VER_PLATFORM_WIN32_NT, kFailedNvme,
         [](SimulatedPosition& p) { p.selfTestStartRefused = true; }, SelfTestCommand::Short,
         SelfTestStart::Failed, std::nullopt},
        {"no device", VER_PLATFORM_WIN32_NT, kFailedAta, [](SimulatedPosition& p) { p = {}; },
         SelfTestCommand::Short, SelfTestStart::Failed, std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DriveSet set = SelfTestSet();
        set.platformId = c.platform;
        if (c.change != nullptr)
            c.change(set.positions[static_cast<std::size_t>(c.position)]);
        Use(set);
        EXPECT_EQ(StartSelfTest(Driver(), c.position, c.command), c.outcome);
        std::vector<RequestAt> taken;
        if (c.sent)
            taken.push_back({c.position, *c.sent});
        EXPECT_EQ(Driver().SelfTestCommands(), taken);
        // Nothing but the one start, if any, changes the drive.
        EXPECT_LE(std::ranges::count_if(RequestsSent(Driver()),
                                        [](DiskRequest r) {
                                            return platform::disk::RowOf(r).access ==
                                                   Access::ChangesDrive;
                                        }),
                  1);
        EXPECT_EQ(Driver().OpenHandles(), 0);
    }
}

// A drive that took a start tells it as a test running; one that took an abort, none.
TEST_F(SelfTestsTest, AStartedTestShowsAsRunning)
{
    Use(SelfTestSet());
    ASSERT_EQ(StartSelfTest(Driver(), kFailedAta, SelfTestCommand::Extended),
              SelfTestStart::Started);
    EXPECT_EQ(ReadSelfTests(Driver(), kFailedAta)->progress, (SelfTestProgress{true, 90, {}}));
    EXPECT_EQ(StartSelfTest(Driver(), kFailedAta, SelfTestCommand::Short),
              SelfTestStart::AlreadyRunning);
    ASSERT_EQ(StartSelfTest(Driver(), kFailedAta, SelfTestCommand::Abort), SelfTestStart::Started);
    EXPECT_EQ(ReadSelfTests(Driver(), kFailedAta)->progress, SelfTestProgress{});

    ASSERT_EQ(StartSelfTest(Driver(), kFailedNvme, SelfTestCommand::Short), SelfTestStart::Started);
    EXPECT_EQ(ReadSelfTests(Driver(), kFailedNvme)->progress,
              (SelfTestProgress{true, 100, SelfTestType::Short}));
    ASSERT_EQ(StartSelfTest(Driver(), kFailedNvme, SelfTestCommand::Abort), SelfTestStart::Started);
    EXPECT_EQ(ReadSelfTests(Driver(), kFailedNvme)->progress, SelfTestProgress{});
}

// A transport that serves the reads but refuses what changes a drive, as each does for a caller
// without the right to: the driver call fails with ERROR_ACCESS_DENIED.
class RefusingChanges final : public platform::DiskBackend {
public:
    explicit RefusingChanges(platform::DiskBackend& disks) : disks_(disks) {}

    BOOL GetVersionExA(OSVERSIONINFOA& info) override { return disks_.GetVersionExA(info); }
    HANDLE CreateFileA(const char* path, DWORD access, DWORD share, DWORD disposition) override
    {
        refused_ = false;
        return disks_.CreateFileA(path, access, share, disposition);
    }
    BOOL DeviceIoControl(HANDLE device, DWORD code, const void* in, DWORD inSize, void* out,
                         DWORD outSize, DWORD& returned) override
    {
        const auto call = platform::disk::RequestOfCall(code, in, inSize);
        refused_ = call && platform::disk::RowOf(call->request).access == Access::ChangesDrive;
        if (refused_)
            return FALSE;
        return disks_.DeviceIoControl(device, code, in, inSize, out, outSize, returned);
    }
    BOOL CloseHandle(HANDLE handle) override { return disks_.CloseHandle(handle); }
    DWORD GetLastError() const override
    {
        return refused_ ? static_cast<DWORD>(ERROR_ACCESS_DENIED) : disks_.GetLastError();
    }

private:
    platform::DiskBackend& disks_;
    bool refused_ = false;
};

TEST_F(SelfTestsTest, ACallerWithoutTheRightIsToldSo)
{
    for (const int position : {kFailedAta, kFailedNvme}) {
        SCOPED_TRACE("position " + std::to_string(position));
        Use(SelfTestSet());
        RefusingChanges transport(Driver());
        EXPECT_EQ(StartSelfTest(transport, position, SelfTestCommand::Short),
                  SelfTestStart::NeedsRights);
        EXPECT_EQ(StartSelfTest(transport, position, SelfTestCommand::Abort),
                  SelfTestStart::NeedsRights);
        EXPECT_TRUE(Driver().SelfTestCommands().empty());
        // The reads are the caller's right: they still go through.
        EXPECT_TRUE(ReadSelfTests(transport, position));
    }
    // Windows opens no disk to a process without administrator rights.
    test_support::DeniedDisks denied;
    EXPECT_EQ(StartSelfTest(denied, 0, SelfTestCommand::Short), SelfTestStart::NeedsRights);
    EXPECT_FALSE(ReadSelfTests(denied, 0));
}

// The disk service carries the reads of a self-test log as the driver answers them.
TEST(SelfTestsThroughDiskService, ReadAsOnTheDriverItself)
{
    SimulatedDriver direct(SelfTestSet());
    SimulatedDriver served(SelfTestSet());
    test_support::InProcessDiskService service(served);
    platform::diskservice::ServiceDiskBackend program(service.Connector());
    for (int position = 0; position < kPositionCount; ++position) {
        const auto expected = ReadSelfTests(direct, position);
        ASSERT_TRUE(expected && expected->log);
        EXPECT_EQ(ReadSelfTests(program, position), expected) << "position " << position;
    }
}

} // namespace
