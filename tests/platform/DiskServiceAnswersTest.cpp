// What the disk service answers: the driver's own bytes and error code for the position asked,
// and, with a disk that hangs, that position alone held up.

#include "DiskServiceAnswers.h"
#include "Sectors.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <future>
#include <thread>

using namespace platform::diskservice;
using platform::sim::DriverRequest;

namespace {

// Runs one request with its own fresh PositionLocks, so no call here waits on another; the hang
// test shares one set of locks instead.
ServiceReply Answer(int position, DiskRequest request, platform::DiskBackend& disks)
{
    PositionLocks locks;
    return RunRequest({position, request}, disks, locks);
}

} // namespace

TEST(DiskServiceAnswers, AnswersWithTheDriversBytesForThePositionAsked)
{
    const Sector identify = test_support::IdentifySector({.model = "SLAVE DISK"});
    platform::sim::DriveSet drives;
    // Positions 1 and 2 hold drives, position 2's refusing identify, and position 3 stays empty
    // for the failed open below.
    drives.positions[1] = test_support::Drive(identify, {}, {});
    drives.positions[2] = test_support::Drive(identify, {}, {});
    drives.positions[2].identifyRefused = true;
    platform::sim::SimulatedDriver driver(drives);

    const ServiceReply read = Answer(1, DiskRequest::Identify, driver);
    EXPECT_EQ(read.status, ReplyStatus::Answered);
    EXPECT_TRUE(read.succeeded);
    // A successful identify fills the whole SENDCMDOUT_DATA_LENGTH output, the sector following
    // the SENDCMDOUT_HEADER_LENGTH header.
    EXPECT_EQ(read.bytesReturned, SENDCMDOUT_DATA_LENGTH);
    ASSERT_EQ(read.output.size(), SENDCMDOUT_DATA_LENGTH);
    EXPECT_TRUE(std::equal(identify.begin(), identify.end(),
                           read.output.begin() + SENDCMDOUT_HEADER_LENGTH));
    // Only that position's disk was opened, and it was closed again.
    const DriverRequest& open = driver.Requests().front();
    // The first driver request recorded is the open of position 1's disk by its PhysicalDrive
    // path, for reading and writing.
    EXPECT_EQ(open.path, "\\\\.\\PhysicalDrive1");
    EXPECT_EQ(open.access, GENERIC_READ | GENERIC_WRITE);
    // Every handle the answer opened is closed again before it returns.
    EXPECT_EQ(driver.OpenHandles(), 0);

    // A refused command: the status the driver left in the output goes back with the failure.
    const ServiceReply refused = Answer(2, DiskRequest::Identify, driver);
    EXPECT_EQ(refused.status, ReplyStatus::Answered);
    EXPECT_FALSE(refused.succeeded);
    // The failure still carries the driver's status byte, SMART_IDE_ERROR, at the DriverStatus
    // offset.
    EXPECT_EQ(refused.output[offsetof(SENDCMDOUTPARAMS, DriverStatus)], SMART_IDE_ERROR);

    // No disk: the open fails, and so does the answer.
    const ServiceReply none = Answer(3, DiskRequest::DriverVersion, driver);
    // Answered with succeeded false: the service did answer, and the failure is the open's.
    EXPECT_EQ(none.status, ReplyStatus::Answered);
    EXPECT_FALSE(none.succeeded);

    const ServiceReply version = Answer(1, DiskRequest::DriverVersion, driver);
    ASSERT_TRUE(version.succeeded);
    GETVERSIONINPARAMS answered{};
    std::memcpy(&answered, version.output.data(), sizeof answered);
    // The device map has bits 1 and 2 set, 0b0110, the two positions given drives.
    EXPECT_EQ(answered.bIDEDeviceMap, 0b0110);
}

TEST(DiskServiceAnswers, AnswersTheNvmeQueriesWithTheDriversDescriptorAndData)
{
    platform::sim::DriveSet drives;
    for (const int position : {1, 2}) {
        // Each position's health log is filled with its own number, so a reply shows which
        // position answered it.
        auto& drive = drives.positions[static_cast<std::size_t>(position)];
        drive.nvme = true;
        std::fill(drive.nvmeIdentify.begin(), drive.nvmeIdentify.end(), BYTE{'I'});
        std::fill(drive.healthLog.begin(), drive.healthLog.end(), static_cast<BYTE>(position));
    }
    // Position 2 refuses the health log; position 0 has no drive.
    drives.positions[2].healthLogRefused = true;
    platform::sim::SimulatedDriver driver(drives);

    const struct {
        int position;
        DiskRequest request;
        bool succeeded;
        std::size_t dataLength;
        BYTE data;
    } cases[] = {
        {1, DiskRequest::NvmeIdentify, true, 4096, 'I'},
        {1, DiskRequest::NvmeHealthLog, true, 512, 1},
        {2, DiskRequest::NvmeIdentify, true, 4096, 'I'},
        {2, DiskRequest::NvmeHealthLog, false, 512, 0}, // refused by the driver
        {0, DiskRequest::NvmeIdentify, false, 4096, 0}, // no disk
    };
    for (const auto& c : cases) {
        // Cleared so that Requests().front() below is this case's own open.
        driver.ClearRequests();
        const ServiceReply reply = Answer(c.position, c.request, driver);
        const std::string what =
            std::to_string(c.position) + " " + std::string(platform::disk::RowOf(c.request).phrase);
        EXPECT_EQ(reply.status, ReplyStatus::Answered) << what;
        EXPECT_EQ(reply.succeeded, c.succeeded) << what;
        // Even a failed query returns output of full descriptor-plus-data size.
        ASSERT_EQ(reply.output.size(), NVME_QUERY_HEADER_LENGTH + c.dataLength) << what;
        EXPECT_EQ(driver.Requests().front().path,
                  "\\\\.\\PhysicalDrive" + std::to_string(c.position))
            << what;
        EXPECT_EQ(driver.OpenHandles(), 0) << what;
        if (!c.succeeded) {
            // A failed query reports no bytes returned, so its data is not compared.
            EXPECT_EQ(reply.bytesReturned, 0u) << what;
            continue;
        }
        EXPECT_EQ(reply.bytesReturned, reply.output.size()) << what;
        STORAGE_PROTOCOL_DATA_DESCRIPTOR descriptor{};
        std::memcpy(&descriptor, reply.output.data(), sizeof descriptor);
        EXPECT_EQ(descriptor.ProtocolSpecificData.ProtocolDataLength, c.dataLength) << what;
        // Every data byte must be the fill of the position asked.
        EXPECT_TRUE(std::all_of(reply.output.begin() + NVME_QUERY_HEADER_LENGTH, reply.output.end(),
                                [&](BYTE b) { return b == c.data; }))
            << what;
    }
}

namespace {

// Disks whose every call returns at once, but position 0's, which hangs until it is let go.
class HangingDisk final : public platform::DiskBackend {
public:
    // Set once position 0's call is inside DeviceIoControl.
    std::promise<void> entered;     // position 0's call has reached the driver
    std::shared_future<void> letGo; // and returns once this is ready

    explicit HangingDisk(std::shared_future<void> release) : letGo(std::move(release)) {}

    BOOL GetVersionExA(OSVERSIONINFOA&) override { return TRUE; }
    HANDLE CreateFileA(const char* path, DWORD, DWORD, DWORD) override
    {
        // Takes the path's last digit plus one, so PhysicalDrive0 gets handle 1 rather than a null
        // handle.
        return LongToHandle(path[std::strlen(path) - 1] - '0' + 1);
    }
    BOOL DeviceIoControl(HANDLE device, DWORD, const void*, DWORD, void*, DWORD,
                         DWORD& returned) override
    {
        returned = 0;
        // Only position 0's handle blocks, and only while letGo is not ready; once released, later
        // calls on it return at once.
        if (device == LongToHandle(1) &&
            letGo.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
            // Tells the test the call has reached the driver before it blocks.
            entered.set_value();
            letGo.wait();
        }
        return TRUE;
    }
    BOOL CloseHandle(HANDLE) override { return TRUE; }
};

} // namespace

TEST(DiskServiceAnswers, AHungDiskHoldsUpOnlyItsOwnPosition)
{
    std::promise<void> release;
    HangingDisk disks(release.get_future().share());
    // A 50 ms bound, so requests on the held position answer PositionBusy rather than waiting on
    // the hung call.
    PositionLocks locks(std::chrono::milliseconds(50));

    auto hung = std::async(std::launch::async, [&] {
        return RunRequest({0, DiskRequest::DriverVersion}, disks, locks);
    });
    // Waits until the hung call holds position 0, so the requests below meet it busy.
    disks.entered.get_future().wait();

    // Position 0 is busy whatever the request, while position 1, on the same locks and disks, is
    // still answered.
    EXPECT_EQ(RunRequest({0, DiskRequest::Identify}, disks, locks).status,
              ReplyStatus::PositionBusy);
    EXPECT_EQ(RunRequest({1, DiskRequest::Identify}, disks, locks).status, ReplyStatus::Answered);
    EXPECT_EQ(RunRequest({0, DiskRequest::ReadSmartData}, disks, locks).status,
              ReplyStatus::PositionBusy);

    // Releases the hung call; it then completes as Answered, and position 0 serves new requests
    // again.
    release.set_value();
    EXPECT_EQ(hung.get().status, ReplyStatus::Answered);
    EXPECT_EQ(RunRequest({0, DiskRequest::Identify}, disks, locks).status, ReplyStatus::Answered);
}
