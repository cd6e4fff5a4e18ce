// The simulated driver's own behaviour: which devices open, who answers a command, what a
// refusal looks like. How ReadDrive uses it is tested with the drive code.

#include "sim/SimulatedDriver.h"

#include "DriverCallTranslation.h"
#include "DriverKit.h"
#include "Sectors.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

using platform::sim::DriveSet;
using platform::sim::SimulatedDriver;

// Handles opened with this access take the data commands; the tests below show that GENERIC_READ
// alone, or no access at all, is refused.
constexpr DWORD kReadWrite = GENERIC_READ | GENERIC_WRITE;

// Drives sit at positions 0 and 2, so position 1 is an empty gap between present drives. The model
// strings tell the two identify sectors apart. platformId decides which paths open: with NT,
// PhysicalDriveN opens; with Windows (9x), only SMARTVSD opens.
DriveSet TwoDrives(DWORD platformId)
{
    DriveSet set;
    set.platformId = platformId;
    set.positions[0] = test_support::Drive(test_support::IdentifySector({.model = "ZERO"}), {}, {});
    set.positions[2] = test_support::Drive(test_support::IdentifySector({.model = "TWO"}), {}, {});
    return set;
}

// IDENTIFY DEVICE as the driver kit's record carries it.
SENDCMDINPARAMS IdentifyCommandFor(BYTE driveNumber)
{
    // Value-initialised, so every field not set below stays zero, including the cylinder registers
    // a SMART command would need.
    SENDCMDINPARAMS in{};
    in.cBufferSize = 512;
    // The fields are in IDEREGS order: features 0, sector count 1, sector number 1, cylinder low
    // 0, cylinder high 0, the master drive/head value, the ID_CMD command, and a reserved byte.
    in.irDriveRegs = {0, 1, 1, 0, 0, DRIVE_HEAD_MASTER, ID_CMD, 0};
    // On the SMARTVSD path this number, not the handle, picks the position that answers.
    in.bDriveNumber = driveNumber;
    return in;
}

// Matching of device names ignores case. A missing position, a disposition other than
// OPEN_EXISTING, and SMARTVSD under NT are all refused.
TEST(SimulatedDriverTest, NtOpensOnlyPhysicalDrivesThatExist)
{
    SimulatedDriver driver(TwoDrives(VER_PLATFORM_WIN32_NT));
    EXPECT_NE(driver.CreateFileA("\\\\.\\PhysicalDrive0", kReadWrite, 3, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    EXPECT_NE(driver.CreateFileA("\\\\.\\physicaldrive2", kReadWrite, 3, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(driver.CreateFileA("\\\\.\\PhysicalDrive1", kReadWrite, 3, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(driver.CreateFileA("\\\\.\\PhysicalDrive0", kReadWrite, 3, CREATE_NEW),
              INVALID_HANDLE_VALUE);
    EXPECT_EQ(driver.CreateFileA("\\\\.\\SMARTVSD", 0, 0, CREATE_NEW), INVALID_HANDLE_VALUE);
    // Only the two successful opens are counted. The three refused ones leave both counters
    // untouched.
    EXPECT_EQ(driver.HandlesOpened(), 2);
    EXPECT_EQ(driver.OpenHandles(), 2);
}

// Under 9x no PhysicalDriveN opens at all. The single SMARTVSD handle, which is opened with
// CREATE_NEW, reaches every position.
TEST(SimulatedDriverTest, NinexServesEveryPositionThroughSmartVsdByDriveNumber)
{
    SimulatedDriver driver(TwoDrives(VER_PLATFORM_WIN32_WINDOWS));
    EXPECT_EQ(driver.CreateFileA("\\\\.\\PhysicalDrive0", kReadWrite, 3, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    const HANDLE vsd = driver.CreateFileA("\\\\.\\SMARTVSD", 0, 0, CREATE_NEW);
    ASSERT_NE(vsd, INVALID_HANDLE_VALUE);

    // 528 bytes is a 16-byte SENDCMDOUTPARAMS status header followed by the 512-byte sector, so
    // the sector starts at out + 16.
    std::array<BYTE, 528> out{};
    DWORD returned = 0;
    SENDCMDINPARAMS in = IdentifyCommandFor(2);
    // 32 input bytes is the length the driver takes; the refusal test shows that 31 fails.
    ASSERT_TRUE(
        driver.DeviceIoControl(vsd, SMART_RCV_DRIVE_DATA, &in, 32, out.data(), 528, returned));
    EXPECT_EQ(returned, 528u);
    // A fresh TwoDrives gives the expected sector, so a match shows that drive number 2 reached
    // the "TWO" drive and not position 0.
    EXPECT_EQ(std::memcmp(out.data() + 16,
                          TwoDrives(VER_PLATFORM_WIN32_WINDOWS).positions[2].identify.data(), 512),
              0);

    in = IdentifyCommandFor(1); // nothing on the cable there
    EXPECT_FALSE(
        driver.DeviceIoControl(vsd, SMART_RCV_DRIVE_DATA, &in, 32, out.data(), 528, returned));
    in = IdentifyCommandFor(4);
    // A drive number beyond the positions in TwoDrives is refused as well.
    EXPECT_FALSE(
        driver.DeviceIoControl(vsd, SMART_RCV_DRIVE_DATA, &in, 32, out.data(), 528, returned));
}

TEST(SimulatedDriverTest, VersionAnswerCarriesTheDeviceMapOfAllPositions)
{
    DriveSet set = TwoDrives(VER_PLATFORM_WIN32_WINDOWS);
    // Position 3 is marked present as an ATAPI device without a sector of its own; this only
    // affects the device map.
    set.positions[3].present = true;
    set.positions[3].atapi = true;
    SimulatedDriver driver(set);
    const HANDLE vsd = driver.CreateFileA("\\\\.\\SMARTVSD", 0, 0, CREATE_NEW);
    GETVERSIONINPARAMS version{};
    DWORD returned = 0;
    // The version request takes no input: a null pointer with length 0 is accepted, and the
    // 24-byte GETVERSIONINPARAMS is filled.
    ASSERT_TRUE(driver.DeviceIoControl(vsd, SMART_GET_VERSION, nullptr, 0, &version, 24, returned));
    // 0x8D = 0x01 | 0x04 | 0x08 | 0x80: bits 0, 2 and 3 for the present positions 0, 2 and 3, and
    // bit 7 (3 + 4) for the ATAPI flag of position 3.
    EXPECT_EQ(version.bIDEDeviceMap, 0x8D);
    EXPECT_EQ(returned, 24u);
}

TEST(SimulatedDriverTest, RefusalsFailTheRequestAndReportAnAbort)
{
    SimulatedDriver driver(TwoDrives(VER_PLATFORM_WIN32_NT));
    // Two handles on the same position can be open at once; each keeps its own access.
    const HANDLE readOnly =
        driver.CreateFileA("\\\\.\\PhysicalDrive0", GENERIC_READ, 3, OPEN_EXISTING);
    const HANDLE device = driver.CreateFileA("\\\\.\\PhysicalDrive0", kReadWrite, 3, OPEN_EXISTING);
    std::array<BYTE, 528> out{};
    DWORD returned = 0;
    SENDCMDINPARAMS in = IdentifyCommandFor(0);
    // The data commands need a handle opened for reading and writing.
    EXPECT_FALSE(
        driver.DeviceIoControl(readOnly, SMART_RCV_DRIVE_DATA, &in, 32, out.data(), 528, returned));
    // The input is one byte shorter than the 32 the driver needs.
    EXPECT_FALSE(
        driver.DeviceIoControl(device, SMART_RCV_DRIVE_DATA, &in, 31, out.data(), 528, returned));
    // The output buffer is one byte short of the 16-byte header plus the 512-byte sector.
    EXPECT_FALSE(
        driver.DeviceIoControl(device, SMART_RCV_DRIVE_DATA, &in, 32, out.data(), 527, returned));

    // A SMART command without the cylinder signature is aborted by the drive.
    in.irDriveRegs.bCommandReg = SMART_CMD;
    // The cylinder registers are still 0 from IdentifyCommandFor, so they do not carry the
    // signature.
    in.irDriveRegs.bFeaturesReg = READ_ATTRIBUTES;
    EXPECT_FALSE(
        driver.DeviceIoControl(device, SMART_RCV_DRIVE_DATA, &in, 32, out.data(), 528, returned));
    // Even though the call fails, the status header is written into the output buffer, so a caller
    // can read why.
    EXPECT_EQ(out[4], 1);    // bDriverError
    EXPECT_EQ(out[5], 0x04); // bIDEError: aborted
    // A failed request reports no bytes returned, although the header was written.
    EXPECT_EQ(returned, 0u);

    // A handle value that CreateFileA never returned is refused, even for the request that needs
    // no input.
    EXPECT_FALSE(driver.DeviceIoControl(LongToHandle(0x7777), SMART_GET_VERSION, nullptr, 0,
                                        out.data(), 24, returned));
}

TEST(SimulatedDriverTest, CountsHandlesAndRejectsUnknownOnes)
{
    SimulatedDriver driver(TwoDrives(VER_PLATFORM_WIN32_NT));
    const HANDLE device = driver.CreateFileA("\\\\.\\PhysicalDrive0", kReadWrite, 3, OPEN_EXISTING);
    EXPECT_TRUE(driver.CloseHandle(device));
    // A second close of the same handle fails and is not counted again.
    EXPECT_FALSE(driver.CloseHandle(device));
    EXPECT_FALSE(driver.CloseHandle(INVALID_HANDLE_VALUE));
    EXPECT_EQ(driver.HandlesOpened(), 1);
    EXPECT_EQ(driver.HandlesClosed(), 1);
    EXPECT_EQ(driver.OpenHandles(), 0);
    // Four entries match the one open and the three close attempts, so the two failed closes
    // appear in the log, while HandlesClosed counts only the one that succeeded.
    EXPECT_EQ(driver.Requests().size(), 4u);
}

TEST(SimulatedDriverTest, DiscardedLogKeepsNothing)
{
    // With Log::Discard no calls or commands are kept, but the handle counters still run.
    SimulatedDriver driver(TwoDrives(VER_PLATFORM_WIN32_NT), SimulatedDriver::Log::Discard);
    const HANDLE device = driver.CreateFileA("\\\\.\\PhysicalDrive0", kReadWrite, 3, OPEN_EXISTING);
    // CallFor supplies the control code and input bytes of a request for the given position; here
    // that is position 0.
    const auto start = platform::disk::CallFor(platform::disk::DiskRequest::StartShortSelfTest, 0);
    std::array<BYTE, 16> out{};
    DWORD returned = 0;
    // Output of 16 bytes is only the status header, since starting a self-test returns no data.
    EXPECT_TRUE(driver.DeviceIoControl(device, start.controlCode, start.input.data(), 32,
                                       out.data(), 16, returned));
    driver.CloseHandle(device);
    EXPECT_TRUE(driver.Requests().empty());
    EXPECT_TRUE(driver.SelfTestCommands().empty());
    // Discarding the log does not stop the handle counters.
    EXPECT_EQ(driver.HandlesClosed(), 1);
}

// Every request that changes a drive is refused on a handle opened without write access, with
// the error a caller without the right gets, and leaves the drive as it was; opened for reading
// and writing, the drive takes it and the driver records it.
TEST(SimulatedDriverTest, ChangesNeedAHandleOpenedForWriting)
{
    DriveSet set = TwoDrives(VER_PLATFORM_WIN32_NT);
    // An NVMe drive at position 1 gives requests of the NVMe family a target; all other families
    // go to position 0.
    set.positions[1].nvme = true;
    for (const auto& row : platform::disk::RequestTable()) {
        if (row.access != platform::disk::Access::ChangesDrive)
            continue;
        SCOPED_TRACE(std::string(row.command));
        const int position = row.family == platform::disk::Family::Nvme ? 1 : 0;
        // A new driver for each row, so the recorded commands and the drive state reflect only
        // this row's calls.
        SimulatedDriver driver(set);
        const std::string path = "\\\\.\\PhysicalDrive" + std::to_string(position);
        const auto call = platform::disk::CallFor(row.request, position);
        std::vector<BYTE> out(row.outputLength);
        DWORD returned = 0;
        // Both a read-only handle and a handle with no access at all must be refused.
        for (const DWORD access : {DWORD{GENERIC_READ}, DWORD{0}}) {
            const HANDLE readOnly = driver.CreateFileA(path.c_str(), access, 3, OPEN_EXISTING);
            // Each attempt gets a new copy, so whatever a call does to its buffer, the next
            // attempt starts from call.input.
            std::vector<BYTE> in = call.input;
            EXPECT_FALSE(driver.DeviceIoControl(readOnly, call.controlCode, in.data(),
                                                static_cast<DWORD>(in.size()), out.data(),
                                                row.outputLength, returned));
            EXPECT_EQ(driver.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        }
        EXPECT_TRUE(driver.SelfTestCommands().empty());
        // Comparing with the DriveSet the driver was built from shows that the refused requests
        // changed no drive.
        EXPECT_EQ(driver.Drives(), set);

        const HANDLE device = driver.CreateFileA(path.c_str(), kReadWrite, 3, OPEN_EXISTING);
        std::vector<BYTE> in = call.input;
        EXPECT_TRUE(driver.DeviceIoControl(device, call.controlCode, in.data(),
                                           static_cast<DWORD>(in.size()), out.data(),
                                           row.outputLength, returned));
        // The single expected record is this row's request at its position, taken only through the
        // read-write handle.
        const std::vector<platform::disk::RequestAt> taken{{position, row.request}};
        EXPECT_EQ(driver.SelfTestCommands(), taken);
    }
}

} // namespace

// SMART RETURN STATUS and CHECK POWER MODE answer with the drive's output registers after the
// status header, as the driver kit's SENDCMDOUTPARAMS carries them; each drive-set switch gives
// the registers the ATA standard names for it, or the drive's abort.
TEST(SimulatedDriverTest, RegisterRequestsAnswerAsTheDrivesSwitchesSay)
{
    using platform::disk::DiskRequest;
    using platform::sim::SimulatedPosition;
    // Each case switches on one bool of position 2 through a member pointer and states the
    // registers expected back.
    const struct {
        const char* what;
        bool SimulatedPosition::*toggle; // nullptr: the drive as it comes
        DiskRequest request;
        // When false, the request must fail, and only the abort byte of the status header is
        // checked.
        bool answered;
        BYTE count, cylLow, cylHigh;
    } cases[] = {
        {"PASSED", nullptr, DiskRequest::SmartStatus, true, 0, 0x4F, 0xC2},
        {"FAILING", &SimulatedPosition::smartFailing, DiskRequest::SmartStatus, true, 0, 0xF4,
         0x2C},
        {"refused", &SimulatedPosition::smartStatusRefused, DiskRequest::SmartStatus, false, 0, 0,
         0},
        {"active", nullptr, DiskRequest::PowerMode, true, 0xFF, 0, 0},
        {"idle", &SimulatedPosition::idle, DiskRequest::PowerMode, true, 0x80, 0, 0},
        {"standby", &SimulatedPosition::standby, DiskRequest::PowerMode, true, 0x00, 0, 0},
        {"refused", &SimulatedPosition::powerModeRefused, DiskRequest::PowerMode, false, 0, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DriveSet set = TwoDrives(VER_PLATFORM_WIN32_NT);
        if (c.toggle != nullptr)
            set.positions[2].*c.toggle = true;
        SimulatedDriver driver(set);
        const HANDLE device =
            driver.CreateFileA("\\\\.\\PhysicalDrive2", kReadWrite, 3, OPEN_EXISTING);
        const auto call = platform::disk::CallFor(c.request, 2);
        std::array<BYTE, 24> out{};
        DWORD returned = 0;
        // 24 output bytes = the 16-byte header + 8 register bytes.
        const BOOL result = driver.DeviceIoControl(device, call.controlCode, call.input.data(), 32,
                                                   out.data(), 24, returned);
        // BOOL is compared as nonzero, so any true value counts as an answer.
        EXPECT_EQ(result != 0, c.answered);
        if (!c.answered) {
            EXPECT_EQ(out[5], 0x04); // bIDEError: aborted
            continue;
        }
        EXPECT_EQ(returned, 24u);
        // The low byte of cBufferSize: 8 bytes follow the header.
        EXPECT_EQ(out[0], 8); // cBufferSize: the registers
        // The registers follow IDEREGS order after the 16-byte header: 16 + 1 is the sector count,
        // 16 + 3 is cylinder low, 16 + 4 is cylinder high, and 16 + 6 is the command slot, which
        // carries the status.
        EXPECT_EQ(out[16 + 1], c.count);
        EXPECT_EQ(out[16 + 3], c.cylLow);
        EXPECT_EQ(out[16 + 4], c.cylHigh);
        EXPECT_EQ(out[16 + 6], 0x50); // status: ready, no error
    }
}
