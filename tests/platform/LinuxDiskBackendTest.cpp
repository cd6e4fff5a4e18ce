/*
 * Tests LinuxDiskBackend through its Windows-style CreateFileA, DeviceIoControl and CloseHandle
 * calls, using a FakeSysfs tree and the helper programs at FAKE_ATA_HELPER and FAKE_NVME_HELPER,
 * and checks the bytes, error codes and notes that come back. Raw ATA requests are SENDCMDINPARAMS
 * records built by Command and sent straight to DeviceIoControl. Drive-layer requests go through
 * Call, which lets platform::disk::CallFor pick the control code and buffer sizes, and ReadDrive
 * reads a whole position into a DriveReport. Devices, namespaces and helper links are added after
 * a backend exists, so each call sees the tree as it stands then. Notes() is read after the calls
 * to see access problems, failed reads and shortfalls, overall and per position.
 */
#include "LinuxDiskBackend.h"
#include "DriveText.h"
#include "DriverCallTranslation.h"
#include "DriverKit.h"
#include "FakeSysfs.h"
#include "HangGuard.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <sys/wait.h>

using platform::LinuxDiskBackend;

namespace {

// Index i opens position i. Any other spelling is rejected, as
// OpensOnlyThePhysicalDrivesZeroToThree checks.
constexpr const char* kDrive[] = {"\\\\.\\PhysicalDrive0", "\\\\.\\PhysicalDrive1",
                                  "\\\\.\\PhysicalDrive2", "\\\\.\\PhysicalDrive3"};

// Builds an ATA command record with a 512-byte buffer, where only the feature, cylinder bytes and
// command vary between tests. Sector count and number are both 1, and the remaining register bytes
// are fixed.
SENDCMDINPARAMS Command(BYTE features, BYTE cylLow, BYTE cylHigh, BYTE command)
{
    // Value-initialized, so every field not set below is zero.
    SENDCMDINPARAMS in{};
    in.cBufferSize = 512;
    in.irDriveRegs = {features, 1, 1, cylLow, cylHigh, 0xA0, command, 0};
    return in;
}

class LinuxDiskBackendTest : public testing::Test {
protected:
    void SetUp() override
    {
        // Ports 1 and 2 each get devices 0 and 1, named sd(port*2+device): port 1 gives sd2 and
        // sd3, port 2 gives sd4 and sd5. ExpectRefused at position 3 names /dev/sd5, so position 3
        // is port 2, device 1.
        for (int port : {1, 2})
            for (int device : {0, 1})
                sysfs.AddDevice(port, device, "ata", "sd" + std::to_string(port * 2 + device));
    }

    // The fake helper's sector for a data request, or nothing when the request failed.
    static std::optional<std::array<BYTE, 3>> ReceiveFrom(LinuxDiskBackend& backend, HANDLE device,
                                                          const SENDCMDINPARAMS& in)
    {
        // Sized for the full data answer. ReceiveFrom also asserts that exactly this many bytes
        // come back.
        std::array<BYTE, SENDCMDOUT_DATA_LENGTH> out{};
        DWORD returned = 0;
        if (!backend.DeviceIoControl(device, SMART_RCV_DRIVE_DATA, &in, SENDCMDIN_LENGTH,
                                     out.data(), out.size(), returned))
            return std::nullopt;
        EXPECT_EQ(returned, SENDCMDOUT_DATA_LENGTH);
        // Bytes 16 to 18 follow the output header and hold the first three bytes the helper wrote.
        // At each position, byte 18 is 1 for the first request the helper sees and rises by one
        // per request. Byte 16 matches the position.
        return std::array<BYTE, 3>{out[16], out[17], out[18]};
    }
    // Shorthand for the fixture's own backend; tests with a second backend call ReceiveFrom
    // directly.
    std::optional<std::array<BYTE, 3>> Receive(HANDLE device, const SENDCMDINPARAMS& in)
    {
        return ReceiveFrom(backend, device, in);
    }

    // Declared before backend, so it exists when backend reads sysfs.Root() during construction.
    FakeSysfs sysfs;
    // Both helpers use this ATA helper. Positions 0 to 2 may change their drives and 3 may not;
    // position 2 fails every command, position 1 is refused for lack of permission, and position 3
    // hangs on ENABLE SMART.
    LinuxDiskBackend backend{sysfs.Root(), FAKE_ATA_HELPER};
};

// Sends `request` to the drive as the drive layer does; its output, or nothing when it failed.
std::optional<std::vector<BYTE>> Call(platform::DiskBackend& backend, HANDLE device,
                                      platform::disk::DiskRequest request)
{
    // The same translation the drive layer uses gives the control code, the input bytes and the
    // output length. Call copies the input because DeviceIoControl takes a non-const pointer.
    const platform::disk::DriverCall call = platform::disk::CallFor(request, 0);
    std::vector<BYTE> input = call.input;
    std::vector<BYTE> output(call.outputLength);
    DWORD returned = 0;
    if (!backend.DeviceIoControl(device, call.controlCode, input.data(),
                                 static_cast<DWORD>(input.size()), output.data(),
                                 static_cast<DWORD>(output.size()), returned))
        return std::nullopt;
    // Trims the output to what the backend reported. A header-only answer therefore comes back
    // shorter than outputLength.
    output.resize(returned);
    return output;
}

// The ATA requests that change a drive: three self-test starts and the abort. Only positions the
// helper grants may send them.
constexpr platform::disk::DiskRequest kAtaChanges[] = {
    platform::disk::DiskRequest::StartShortSelfTest,
    platform::disk::DiskRequest::StartExtendedSelfTest,
    platform::disk::DiskRequest::StartConveyanceSelfTest,
    platform::disk::DiskRequest::AbortSelfTest,
};

// The NVMe counterpart of kAtaChanges, without a conveyance test.
constexpr platform::disk::DiskRequest kNvmeChanges[] = {
    platform::disk::DiskRequest::NvmeStartShortSelfTest,
    platform::disk::DiskRequest::NvmeStartExtendedSelfTest,
    platform::disk::DiskRequest::NvmeAbortSelfTest,
};

// Each of `changes` fails as a right the caller lacks, and the position's note says who may:
// root, or the group that may write `node`, the drive's disk node.
void ExpectRefused(platform::DiskBackend& backend, HANDLE device,
                   std::span<const platform::disk::DiskRequest> changes, int position,
                   const std::string& node)
{
    for (const platform::disk::DiskRequest change : changes) {
        // The request code is streamed so a failure names which change slipped through.
        EXPECT_FALSE(Call(backend, device, change)) << static_cast<int>(change);
        EXPECT_EQ(backend.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    }
    // Only the start and end are fixed. The group name in between comes from the system, so the
    // test cannot spell it out.
    const std::string problem = backend.Notes().At(position).AccessProblem;
    EXPECT_TRUE(problem.starts_with("no right to change the drive at position " +
                                    std::to_string(position) +
                                    ": starting or aborting a self-test needs root or membership "
                                    "of the group "))
        << problem;
    EXPECT_TRUE(problem.ends_with(" may write " + node)) << problem;
}

} // namespace

// Position 3 answers with byte 16 at 3. Byte 18 reads 1, 2 and 3 across the IDENTIFY, READ
// ATTRIBUTES and READ THRESHOLDS requests, so each of the three reached the helper in order.
TEST_F(LinuxDiskBackendTest, SendsTheAllowedCommandsForTheHandlesPosition)
{
    // Asks for write access as well, which the helper at position 3 does not grant. Reads still
    // work.
    const HANDLE device =
        backend.CreateFileA(kDrive[3], GENERIC_READ | GENERIC_WRITE, 3, OPEN_EXISTING);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);

    EXPECT_EQ(Receive(device, Command(0, 0, 0, ID_CMD)), (std::array<BYTE, 3>{3, 2, 1}));
    EXPECT_EQ(Receive(device, Command(READ_ATTRIBUTES, 0x4F, 0xC2, SMART_CMD)),
              (std::array<BYTE, 3>{3, 3, 2}));
    EXPECT_EQ(Receive(device, Command(READ_THRESHOLDS, 0x4F, 0xC2, SMART_CMD)),
              (std::array<BYTE, 3>{3, 4, 3}));
    EXPECT_TRUE(backend.CloseHandle(device));
}

// Every rejected request must leave the helper's count untouched, checked by the final IDENTIFY.
TEST_F(LinuxDiskBackendTest, RefusesOtherCommandsBeforeTheHelperSeesThem)
{
    const HANDLE device = backend.CreateFileA(kDrive[0], GENERIC_READ, 3, OPEN_EXISTING);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);

    EXPECT_FALSE(Receive(device, Command(0xD6, 0x4F, 0xC2, SMART_CMD))) << "SMART WRITE LOG";
    EXPECT_FALSE(Receive(device, Command(0, 0, 0, 0x30))) << "WRITE SECTORS";
    const SENDCMDINPARAMS enable = Command(ENABLE_SMART, 0x4F, 0xC2, SMART_CMD);
    std::array<BYTE, SENDCMDOUT_DATA_LENGTH> out{};
    DWORD returned = 0;
    EXPECT_FALSE(backend.DeviceIoControl(device, 0x0007C08C, &enable, SENDCMDIN_LENGTH, out.data(),
                                         out.size(), returned))
        << "an unknown control code";
    // An input one byte short of a command record is refused even for an allowed command.
    EXPECT_FALSE(backend.DeviceIoControl(device, SMART_SEND_DRIVE_COMMAND, &enable, 31, out.data(),
                                         out.size(), returned))
        << "a short command record";
    // An output buffer too small for header plus sector is refused before anything is sent.
    EXPECT_FALSE(backend.DeviceIoControl(device, SMART_RCV_DRIVE_DATA, &enable, SENDCMDIN_LENGTH,
                                         out.data(), 527, returned))
        << "no room for the sector";
    std::array<BYTE, NVME_QUERY_HEADER_LENGTH + 512> query{};
    EXPECT_FALSE(backend.DeviceIoControl(device, IOCTL_STORAGE_QUERY_PROPERTY, query.data(),
                                         query.size(), query.data(), query.size(), returned))
        << "the NVMe query, which has no transport yet";

    // The next request the helper answers is the first it has seen.
    EXPECT_EQ(Receive(device, Command(0, 0, 0, ID_CMD)), (std::array<BYTE, 3>{0, 2, 1}));
    backend.CloseHandle(device);
}

// ENABLE SMART returns no sector, so a buffer of just the output header is enough, and exactly
// that many bytes are reported.
TEST_F(LinuxDiskBackendTest, EnableAnswersWithTheHeaderOnly)
{
    const HANDLE device = backend.CreateFileA(kDrive[0], GENERIC_READ, 3, OPEN_EXISTING);
    const SENDCMDINPARAMS enable = Command(ENABLE_SMART, 0x4F, 0xC2, SMART_CMD);
    std::array<BYTE, SENDCMDOUT_HEADER_LENGTH> out{};
    DWORD returned = 0;
    EXPECT_TRUE(backend.DeviceIoControl(device, SMART_SEND_DRIVE_COMMAND, &enable, SENDCMDIN_LENGTH,
                                        out.data(), out.size(), returned));
    EXPECT_EQ(returned, SENDCMDOUT_HEADER_LENGTH);
    backend.CloseHandle(device);
}

// Position 2's drive refuses commands, and position 1's helper lacks permission. Only the second
// counts as an access problem.
TEST_F(LinuxDiskBackendTest, FailedCommandsFailAndNoPermissionIsReported)
{
    const HANDLE failing = backend.CreateFileA(kDrive[2], GENERIC_READ, 3, OPEN_EXISTING);
    EXPECT_FALSE(Receive(failing, Command(0, 0, 0, ID_CMD)));
    // The repeat read fails too, but the failure list below still holds a single entry.
    EXPECT_FALSE(Receive(failing, Command(0, 0, 0, ID_CMD))) << "read again, noted once";
    EXPECT_EQ(backend.Notes().AccessProblem, "")
        << "a drive refusing a command is no access problem";
    const SENDCMDINPARAMS enable = Command(ENABLE_SMART, 0x4F, 0xC2, SMART_CMD);
    std::array<BYTE, SENDCMDOUT_HEADER_LENGTH> out{};
    DWORD returned = 0;
    // This refusal is left out of FailedReads. Only the IDENTIFY failure is recorded.
    EXPECT_FALSE(backend.DeviceIoControl(failing, SMART_SEND_DRIVE_COMMAND, &enable,
                                         SENDCMDIN_LENGTH, out.data(), out.size(), returned));
    backend.CloseHandle(failing);

    // The failed read is told with the kernel's answer; a refused enable, which is how a
    // device without S.M.A.R.T. reads as not installed, is not.
    const auto failures = backend.Notes().FailedReads;
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_EQ(failures[0].position, 2);
    EXPECT_EQ(failures[0].command, "IDENTIFY DEVICE");
    // The reason spells out the kernel's SCSI status, sense key and ASC/ASCQ, followed by the raw
    // sense bytes.
    EXPECT_EQ(failures[0].reason, "CHECK CONDITION, sense key ABORTED COMMAND, ASC/ASCQ 00/00 "
                                  "(sense 72 0b 00 00 00 00 00 00)");

    const HANDLE denied = backend.CreateFileA(kDrive[1], GENERIC_READ, 3, OPEN_EXISTING);
    EXPECT_FALSE(Receive(denied, Command(0, 0, 0, ID_CMD)));
    const std::string problem = backend.Notes().AccessProblem;
    EXPECT_TRUE(problem.starts_with("no permission")) << problem;
    // The permission note points the user to setcap.
    EXPECT_NE(problem.find("setcap"), std::string::npos);
    backend.CloseHandle(denied);
}

// The fake helper's caller may change the drives at positions 0 to 2, not the one at 3; the
// drive at 2 fails every command.
TEST_F(LinuxDiskBackendTest, ASelfTestStartsOnlyWhereTheHelperGrantsItAndReadsTheLogEverywhere)
{
    using platform::disk::DiskRequest;
    const HANDLE granted = backend.CreateFileA(kDrive[0], GENERIC_READ, 3, OPEN_EXISTING);
    // All four change requests succeed at position 0, each answering with the output header alone.
    for (const DiskRequest start : kAtaChanges) {
        const auto answer = Call(backend, granted, start);
        ASSERT_TRUE(answer) << static_cast<int>(start);
        EXPECT_EQ(answer->size(), SENDCMDOUT_HEADER_LENGTH);
    }
    const auto log = Call(backend, granted, DiskRequest::ReadSelfTestLog);
    ASSERT_TRUE(log);
    ASSERT_EQ(log->size(), SENDCMDOUT_DATA_LENGTH);
    // Byte 18 is 5 because the log read is the fifth request at position 0, after the four
    // changes.
    EXPECT_EQ((std::array<BYTE, 3>{(*log)[16], (*log)[17], (*log)[18]}),
              (std::array<BYTE, 3>{0, 7, 5}))
        << "the log, after the four commands";
    EXPECT_EQ(backend.Notes().At(0).AccessProblem, "");
    backend.CloseHandle(granted);

    const HANDLE refused = backend.CreateFileA(kDrive[3], GENERIC_READ, 3, OPEN_EXISTING);
    // The refused position is 3, port 2 device 1, so the note names /dev/sd5 as the node whose
    // writing group may change the drive.
    ExpectRefused(backend, refused, kAtaChanges, 3, "/dev/sd5");
    const auto readAfter = Call(backend, refused, DiskRequest::ReadSelfTestLog);
    ASSERT_TRUE(readAfter) << "reading stays everyone's";
    // A first request at position 3 reads 1 in byte 18, so the four refused changes were stopped
    // before the helper.
    EXPECT_EQ((*readAfter)[18], 1) << "the refused commands never reached the helper's drives";
    backend.CloseHandle(refused);

    // A drive that will not start a test is no missing right; the kernel's answer is noted.
    const HANDLE failing = backend.CreateFileA(kDrive[2], GENERIC_READ, 3, OPEN_EXISTING);
    EXPECT_FALSE(Call(backend, failing, DiskRequest::StartConveyanceSelfTest));
    // A drive that rejects the command gives ERROR_INVALID_FUNCTION rather than
    // ERROR_ACCESS_DENIED, so its position keeps an empty access problem.
    EXPECT_EQ(backend.GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION));
    EXPECT_EQ(backend.Notes().At(2).AccessProblem, "");
    ASSERT_EQ(backend.Notes().FailedReads.size(), 1U);
    EXPECT_EQ(backend.Notes().FailedReads[0].command,
              "SMART EXECUTE OFF-LINE IMMEDIATE (CONVEYANCE SELF-TEST)");
    EXPECT_EQ(backend.Notes().FailedReads[0].reason,
              "CHECK CONDITION, sense key ABORTED COMMAND, ASC/ASCQ 00/00 "
              "(sense 72 0b 00 00 00 00 00 00)");
    backend.CloseHandle(failing);
}

// Port 1 holds an ata disk at device 0 and an atapi device at device 1, filling positions 0 and 1
// only.
TEST_F(LinuxDiskBackendTest, DeviceMapComesFromSysfs)
{
    FakeSysfs bus;
    bus.AddDevice(1, 0, "ata", "sda");
    bus.AddDevice(1, 1, "atapi", "sr0");
    LinuxDiskBackend ide(bus.Root(), FAKE_ATA_HELPER);
    const HANDLE device = ide.CreateFileA(kDrive[1], GENERIC_READ, 3, OPEN_EXISTING);
    ASSERT_NE(device, INVALID_HANDLE_VALUE) << "a CD-ROM opens; it refuses the commands later";
    GETVERSIONINPARAMS version{};
    DWORD returned = 0;
    EXPECT_TRUE(ide.DeviceIoControl(device, SMART_GET_VERSION, nullptr, 0, &version, sizeof version,
                                    returned));
    // Bits 0x01 and 0x02 mark positions 0 and 1, and 0x20 is added for the atapi device at
    // position 1.
    EXPECT_EQ(version.bIDEDeviceMap, 0x01 | 0x02 | 0x20);
    EXPECT_FALSE(
        ide.DeviceIoControl(device, SMART_GET_VERSION, nullptr, 0, &version, 23, returned));
    ide.CloseHandle(device);

    // Port 2 holds nothing, so position 2 does not open.
    EXPECT_EQ(ide.CreateFileA(kDrive[2], GENERIC_READ, 3, OPEN_EXISTING), INVALID_HANDLE_VALUE)
        << "nothing at the Secondary Master";
}

TEST_F(LinuxDiskBackendTest, NamesTheDevicesBeyondTheFourPositions)
{
    // Each port holds at most one device here. Ports 3 and 6 are present but empty ("none").
    FakeSysfs ahci;
    for (int port : {1, 2, 4})
        ahci.AddDevice(port, 0, "ata", "sd" + std::to_string(port));
    ahci.AddDevice(3, 0, "none");
    ahci.AddDevice(5, 0, "ata", "sd5");
    ahci.AddDevice(6, 0, "none");
    ahci.AddDevice(7, 0, "atapi", "sr0");
    LinuxDiskBackend sixPorts(ahci.Root(), FAKE_ATA_HELPER);
    const HANDLE device = sixPorts.CreateFileA(kDrive[0], GENERIC_READ, 3, OPEN_EXISTING);
    // sd1, sd2 and sd4 fit the four positions, while sd5 on port 5 and sr0 on port 7 are listed by
    // node and port. The empty ports are not named.
    EXPECT_EQ(sixPorts.Notes().DevicesLeftOut,
              (std::vector<std::string>{"sd5 (ata5)", "sr0 (ata7)"}));
    sixPorts.CloseHandle(device);
}

TEST_F(LinuxDiskBackendTest, OpensOnlyThePhysicalDrivesZeroToThree)
{
    // The name must match exactly, with one digit 0 to 3: a leading zero, a missing digit, a sign,
    // other device names, Linux paths and the empty string all fail.
    for (const char* path :
         {"\\\\.\\PhysicalDrive4", "\\\\.\\PhysicalDrive01", "\\\\.\\PhysicalDrive",
          "\\\\.\\PhysicalDrive-1", "\\\\.\\SMARTVSD", "/dev/sda", ""})
        EXPECT_EQ(backend.CreateFileA(path, GENERIC_READ, 3, OPEN_EXISTING), INVALID_HANDLE_VALUE)
            << path;
    EXPECT_FALSE(backend.CloseHandle(INVALID_HANDLE_VALUE));
    // A number that CreateFileA never returned is not closed.
    EXPECT_FALSE(backend.CloseHandle(12345));
}

TEST_F(LinuxDiskBackendTest, AMissingHelperMeansNotInstalledAndSaysWhy)
{
    // The helper path points to a file that does not exist in the scratch tree, so opening any
    // position fails.
    LinuxDiskBackend withoutHelper(sysfs.Root(), sysfs.Root() / "quillaro-ata-helper");
    EXPECT_EQ(withoutHelper.CreateFileA(kDrive[0], GENERIC_READ, 3, OPEN_EXISTING),
              INVALID_HANDLE_VALUE);
    const std::string problem = withoutHelper.Notes().AccessProblem;
    EXPECT_TRUE(problem.starts_with("no permission")) << problem;
    EXPECT_NE(problem.find("quillaro-ata-helper"), std::string::npos) << problem;
    // The note must stay on a single line.
    EXPECT_EQ(problem.find('\n'), std::string::npos) << "one line";
}

// A drive stuck in a command holds the helper in the kernel for as long as the kernel likes;
// the read gives up after the bound, stops the helper and reads nothing more from it. The bound
// is short, yet long enough for a healthy helper to start and answer on a busy machine.
TEST_F(LinuxDiskBackendTest, AHelperThatDoesNotAnswerEndsTheReadAfterTheBound)
{
    // Keeps the process from hanging if the backend never gives up.
    const testsupport::HangGuard guard;
    // The bound is 2000 ms, and it appears in the note below.
    LinuxDiskBackend impatient(sysfs.Root(), FAKE_ATA_HELPER, std::chrono::milliseconds(2000));
    const HANDLE stuck = impatient.CreateFileA(kDrive[3], GENERIC_READ, 3, OPEN_EXISTING);
    ASSERT_NE(stuck, INVALID_HANDLE_VALUE);
    const SENDCMDINPARAMS enable = Command(ENABLE_SMART, 0x4F, 0xC2, SMART_CMD);
    std::array<BYTE, SENDCMDOUT_DATA_LENGTH> out{};
    DWORD returned = 0;
    // Position 3's helper never answers ENABLE SMART, so this call returns only after the bound
    // runs out.
    EXPECT_FALSE(impatient.DeviceIoControl(stuck, SMART_SEND_DRIVE_COMMAND, &enable,
                                           SENDCMDIN_LENGTH, out.data(), out.size(), returned));
    EXPECT_EQ(impatient.Notes().AccessProblem,
              "the drive at position 3 did not answer within 2000 ms and is read no further; it "
              "may be failing");
    const SENDCMDINPARAMS identify = Command(0, 0, 0, ID_CMD);
    // Once the helper at a position has been stopped, later requests on the same handle fail
    // without waiting again.
    EXPECT_FALSE(impatient.DeviceIoControl(stuck, SMART_RCV_DRIVE_DATA, &identify, SENDCMDIN_LENGTH,
                                           out.data(), out.size(), returned))
        << "a stopped helper answers nothing more";
    // Closing still succeeds for a handle whose helper was stopped.
    EXPECT_TRUE(impatient.CloseHandle(stuck));

    // Other positions go on as before, and the stopped helper does not stay a zombie.
    const HANDLE healthy = impatient.CreateFileA(kDrive[0], GENERIC_READ, 3, OPEN_EXISTING);
    EXPECT_TRUE(ReceiveFrom(impatient, healthy, identify));
    impatient.CloseHandle(healthy);
    // waitpid returns -1 with ECHILD only when the process has no child left at all, so the
    // stopped helper was reaped.
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

TEST_F(LinuxDiskBackendTest, ClosingLeavesNoDescriptorOrProcessBehind)
{
    // Counts the entries in /proc/self/fd. The iterator opens a descriptor of its own while
    // counting, which is the same for both calls, so the comparison holds.
    const auto openDescriptors = [] {
        return std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                             std::filesystem::directory_iterator());
    };
    const auto before = openDescriptors();
    // Twenty open, read and close rounds cycle through all four positions five times each. One
    // leaked descriptor or child per round would show.
    for (int i = 0; i < 20; ++i) {
        const HANDLE device = backend.CreateFileA(kDrive[i % 4], GENERIC_READ, 3, OPEN_EXISTING);
        Receive(device, Command(0, 0, 0, ID_CMD));
        backend.CloseHandle(device);
    }
    EXPECT_EQ(openDescriptors(), before);
    EXPECT_EQ(waitpid(-1, nullptr, WNOHANG), -1);
    EXPECT_EQ(errno, ECHILD);
}

// A machine of four NVMe drives, answered by the stand-in NVMe helper from QEMU's recorded
// controller; no ATA helper exists, so nothing reaches one.
class LinuxNvmeBackendTest : public testing::Test {
protected:
    // Adds controllers nvme0 to nvme3, with n=0 at PCI address 0000:01:00.0 and n=3 at
    // 0000:04:00.0.
    void SetUp() override
    {
        for (int n = 0; n < 4; ++n)
            sysfs.AddNvme("nvme" + std::to_string(n), "0000:0" + std::to_string(n + 1) + ":00.0");
    }

    FakeSysfs sysfs;
    // The ATA helper path names a missing file, so any ATA request would fail to start a helper.
    // The answer bound is the library's default.
    LinuxDiskBackend backend{sysfs.Root(), sysfs.Root() / "no-ata-helper",
                             platform::ata::kAnswerBound, FAKE_NVME_HELPER};
};

TEST_F(LinuxNvmeBackendTest, AnNvmeDriveIsReadThroughTheNvmeHelper)
{
    // Position 0 is read in full: identity strings and the health log.
    const DriveReport drive = ReadDrive(backend, 0);
    EXPECT_EQ(drive.Kind, DriveKind::NvmeDrive);
    EXPECT_EQ(TrimmedDriveText(drive.Model), "QEMU NVMe Ctrl");
    EXPECT_EQ(TrimmedDriveText(drive.SerialNumber), "QLR-NVME-0001");
    EXPECT_EQ(TrimmedDriveText(drive.Firmware), "7.2.22");
    ASSERT_TRUE(drive.Health);
    // The composite temperature is in kelvin, so 323 is about 50 °C.
    EXPECT_EQ(drive.Health->CompositeTemperatureKelvin, 323);
    EXPECT_EQ(drive.Health->DataUnitsRead, 21U);
    EXPECT_EQ(backend.Notes().AccessProblem, "");
}

TEST_F(LinuxNvmeBackendTest, AnNvmeDriveTakesNoAtaCommandAndOffersNoSmartCapabilities)
{
    const HANDLE device = backend.CreateFileA(kDrive[0], GENERIC_READ, 3, OPEN_EXISTING);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);
    GETVERSIONINPARAMS version{};
    DWORD returned = 0;
    ASSERT_TRUE(backend.DeviceIoControl(device, SMART_GET_VERSION, nullptr, 0, &version,
                                        sizeof version, returned));
    // An NVMe position reports no capabilities and an empty device map, so ATA callers find
    // nothing to use.
    EXPECT_EQ(version.fCapabilities, 0U);
    EXPECT_EQ(version.bIDEDeviceMap, 0);
    for (const SENDCMDINPARAMS& in :
         {Command(ENABLE_SMART, 0x4F, 0xC2, SMART_CMD), Command(0, 0, 0, ID_CMD)}) {
        std::array<BYTE, SENDCMDOUT_DATA_LENGTH> out{};
        EXPECT_FALSE(backend.DeviceIoControl(device, SMART_RCV_DRIVE_DATA, &in, SENDCMDIN_LENGTH,
                                             out.data(), out.size(), returned));
    }
    backend.CloseHandle(device);
}

TEST_F(LinuxNvmeBackendTest, WhatTheHelperCouldNotReadIsNotedWithItsCause)
{
    // Position 1's helper lacks permission, so the drive reads as not installed and the note names
    // the capabilities to grant with setcap.
    EXPECT_EQ(ReadDrive(backend, 1).Kind, DriveKind::NotInstalled);
    const std::string problem = backend.Notes().AccessProblem;
    EXPECT_TRUE(problem.starts_with("no permission for NVMe admin commands: ")) << problem;
    EXPECT_NE(problem.find("setcap cap_sys_admin,cap_dac_read_search+p "), std::string::npos)
        << problem;

    const DriveReport refusedLog = ReadDrive(backend, 2);
    // Position 2 still reports its identity, but its health log was refused. It stays an NVMe
    // drive with no Health, and the refusal is recorded as a failed read with the controller's
    // status.
    EXPECT_EQ(refusedLog.Kind, DriveKind::NvmeDrive);
    EXPECT_FALSE(refusedLog.Health);
    ASSERT_EQ(backend.Notes().FailedReads.size(), 1U);
    const platform::FailedRead failed = backend.Notes().FailedReads[0];
    EXPECT_EQ(failed.position, 2);
    EXPECT_EQ(failed.command, "GET LOG PAGE (SMART / HEALTH)");
    EXPECT_EQ(failed.reason, "status code type 1, status code 0x09");

    // Position 3 fails in a way that leaves it not installed.
    EXPECT_EQ(ReadDrive(backend, 3).Kind, DriveKind::NotInstalled);

    // Replacing the NVMe helper path with a missing file makes position 0 unreadable, and the note
    // names the path it tried.
    LinuxDiskBackend withoutHelper(sysfs.Root(), FAKE_ATA_HELPER, platform::ata::kAnswerBound,
                                   sysfs.Root() / "quillaro-nvme-helper");
    EXPECT_EQ(ReadDrive(withoutHelper, 0).Kind, DriveKind::NotInstalled);
    EXPECT_NE(withoutHelper.Notes().AccessProblem.find("quillaro-nvme-helper"), std::string::npos);
}

// The stand-in's caller may change the drive at position 0, whose controller answers the
// Device Self-test but not its log, as QEMU's does not; not the one at position 2.
TEST_F(LinuxNvmeBackendTest, ASelfTestStartsOnlyWhereTheHelperGrantsIt)
{
    using platform::disk::DiskRequest;
    // Gives controller nvme2 the namespace nvme2n1, so the refusal note at position 2 can name
    // /dev/nvme2n1 as the node to check.
    sysfs.AddNamespace("nvme2", "nvme2n1", "259:2");
    const HANDLE granted = backend.CreateFileA(kDrive[0], GENERIC_READ, 3, OPEN_EXISTING);
    for (const DiskRequest start : kNvmeChanges) {
        const auto answer = Call(backend, granted, start);
        ASSERT_TRUE(answer) << static_cast<int>(start);
        // Each answer is a full protocol-command record.
        ASSERT_EQ(answer->size(), NVME_PROTOCOL_COMMAND_LENGTH);
        STORAGE_PROTOCOL_COMMAND header{};
        // Only the bytes before Command are copied, which is enough to read ReturnStatus.
        std::memcpy(&header, answer->data(), offsetof(STORAGE_PROTOCOL_COMMAND, Command));
        EXPECT_EQ(header.ReturnStatus, STORAGE_PROTOCOL_STATUS_SUCCESS);
    }
    // The self-test log read fails at position 0 although the starts worked.
    EXPECT_FALSE(Call(backend, granted, DiskRequest::NvmeSelfTestLog));
    EXPECT_EQ(backend.GetLastError(), static_cast<DWORD>(ERROR_INVALID_FUNCTION))
        << "a controller's refusal is no missing right";
    ASSERT_EQ(backend.Notes().FailedReads.size(), 1U);
    EXPECT_EQ(backend.Notes().FailedReads[0].command, "GET LOG PAGE (DEVICE SELF-TEST)");
    EXPECT_EQ(backend.Notes().FailedReads[0].reason, "status code type 0, status code 0x02");
    EXPECT_EQ(backend.Notes().At(0).AccessProblem, "");
    backend.CloseHandle(granted);

    // Position 2 is refused every change but may still be read.
    const HANDLE refused = backend.CreateFileA(kDrive[2], GENERIC_READ, 3, OPEN_EXISTING);
    ExpectRefused(backend, refused, kNvmeChanges, 2, "/dev/nvme2n1");
    EXPECT_TRUE(Call(backend, refused, DiskRequest::NvmeIdentify)) << "reading stays everyone's";
    backend.CloseHandle(refused);
}

// Without the helper, or with a helper lacking its capabilities, a drive still shows what sysfs
// tells any user, and the notes say what is missing and why.
TEST_F(LinuxNvmeBackendTest, WithoutTheHelperSysfsAndTheSensorStandIn)
{
    // Position 0's controller gets model, serial, firmware and a sensor reading; position 1's gets
    // no sensor reading.
    sysfs.DescribeNvme("nvme0", "Samsung SSD 980 PRO 1TB", "S5GXNF0R123456", "5B2QGXA7", "40950");
    sysfs.DescribeNvme("nvme1", "WD_BLACK SN770 500GB", "22154A800123", "731030WD");
    LinuxDiskBackend withoutHelper(sysfs.Root(), FAKE_ATA_HELPER, platform::ata::kAnswerBound,
                                   sysfs.Root() / "quillaro-nvme-helper");
    // Each case pairs a backend and position with the model and sensor temperature the note should
    // show, plus a phrase the access problem must contain.
    const struct {
        const char* what;
        LinuxDiskBackend& backend;
        int position;
        const char* model;
        std::optional<std::int32_t> celsius;
        const char* cause;
    } cases[] = {
        {"no helper", withoutHelper, 0, "Samsung SSD 980 PRO 1TB", 41, "cannot start the helper"},
        {"a helper without its capabilities", backend, 1, "WD_BLACK SN770 500GB", std::nullopt,
         "lacks CAP_SYS_ADMIN"},
    };
    for (const auto& c : cases) {
        const DriveReport drive = ReadDrive(c.backend, c.position);
        EXPECT_EQ(drive.Kind, DriveKind::NvmeDrive) << c.what;
        EXPECT_EQ(TrimmedDriveText(drive.Model), c.model) << c.what;
        // The model text comes back padded to 40 bytes, the width TrimmedDriveText strips.
        EXPECT_EQ(drive.Model.size(), 40U) << c.what;
        EXPECT_FALSE(drive.Health) << c.what;
        const platform::PositionNote note = c.backend.Notes().At(c.position);
        EXPECT_EQ(note.DeviceNode, "/dev/nvme" + std::to_string(c.position)) << c.what;
        EXPECT_EQ(note.Shortfall, "health log needs the NVMe helper") << c.what;
        EXPECT_EQ(note.SensorCelsius, c.celsius) << c.what;
        EXPECT_NE(c.backend.Notes().AccessProblem.find(c.cause), std::string::npos)
            << c.backend.Notes().AccessProblem;
    }
    EXPECT_EQ(TrimmedDriveText(ReadDrive(withoutHelper, 0).SerialNumber), "S5GXNF0R123456");

    // Read in full, the position's note holds nothing missing.
    EXPECT_TRUE(ReadDrive(backend, 0).Health);
    EXPECT_EQ(backend.Notes().At(0).Shortfall, "");
    // Clearing one position's shortfall leaves the other positions' notes as they were.
    EXPECT_EQ(backend.Notes().At(1).Shortfall, "health log needs the NVMe helper")
        << "another position's note stays";
}

// A machine with an NVMe drive and an ATA drive, neither helper there: each position keeps the
// problem of its own read, whichever position was read last, until it is read again.
TEST(LinuxDiskBackendPositions, EachPositionKeepsTheProblemOfItsOwnRead)
{
    FakeSysfs sysfs;
    sysfs.AddNvme("nvme0", "0000:01:00.0");
    sysfs.DescribeNvme("nvme0", "Samsung SSD 980 PRO 1TB", "S5GXNF0R123456", "5B2QGXA7");
    sysfs.AddDevice(1, 0, "ata", "sda");
    const std::filesystem::path nvmeHelper = sysfs.Root() / "quillaro-nvme-helper";
    // Both helper paths name missing files, so each drive kind fails to start its own helper.
    LinuxDiskBackend backend(sysfs.Root(), sysfs.Root() / "quillaro-ata-helper",
                             platform::ata::kAnswerBound, nvmeHelper);

    EXPECT_EQ(ReadDrive(backend, 0).Kind, DriveKind::NvmeDrive);
    EXPECT_EQ(ReadDrive(backend, 1).Kind, DriveKind::NotInstalled);
    // Position 2 is read last and holds nothing.
    EXPECT_EQ(ReadDrive(backend, 2).Kind, DriveKind::NotInstalled);
    // A copy of the notes taken now, so the later comparison at position 1 checks against the
    // value before the second read.
    const platform::DriveReadNotes notes = backend.Notes();
    EXPECT_TRUE(notes.At(0).AccessProblem.starts_with(
        "no permission for NVMe admin commands: cannot start the helper " + nvmeHelper.string()))
        << notes.At(0).AccessProblem;
    EXPECT_TRUE(notes.At(1).AccessProblem.starts_with(
        "no permission for ATA pass-through: cannot start the helper "))
        << notes.At(1).AccessProblem;
    EXPECT_EQ(notes.At(2).AccessProblem, "") << "nothing there, nothing in the way";
    // The overall problem is still position 1's, even though position 2 was read after it with
    // nothing to report. An empty problem does not replace it.
    EXPECT_EQ(notes.AccessProblem, notes.At(1).AccessProblem) << "the latest of all";

    // Linking the helper into place makes the next read at position 0 succeed without building a
    // new backend.
    std::filesystem::create_symlink(FAKE_NVME_HELPER, nvmeHelper); // installed meanwhile
    EXPECT_TRUE(ReadDrive(backend, 0).Health);
    EXPECT_EQ(backend.Notes().At(0).AccessProblem, "");
    // Rereading position 0 leaves position 1's problem unchanged.
    EXPECT_EQ(backend.Notes().At(1).AccessProblem, notes.At(1).AccessProblem);
}

// An installation for all users, like a build folder, has the helper beside the program; one
// for a single user has none there and uses the helper root installed in the system folder; the
// Debian package's programs in /usr/bin use the package's folder.
TEST(HelperLocationTest, BesideTheProgramWhenThereIsOneElseTheFirstRootFolderThatHasOne)
{
    // Three empty scratch folders. The system folder is listed before the package folder in the
    // root list.
    const testsupport::ScratchFolder program, system, package;
    const auto choose = [&](const std::filesystem::path& programFolder) {
        return platform::ata::ChooseHelper(programFolder, {system.path(), package.path()});
    };
    // When no folder has a helper, the path in the first root folder is chosen anyway.
    EXPECT_EQ(choose(program.path()), system.path() / "quillaro-ata-helper"); // none anywhere
    testsupport::WriteFile(package.path() / "quillaro-ata-helper", "");
    EXPECT_EQ(choose(program.path()), package.path() / "quillaro-ata-helper");
    testsupport::WriteFile(system.path() / "quillaro-ata-helper", "");
    // With both root folders holding one, the first in the list wins.
    EXPECT_EQ(choose(program.path()), system.path() / "quillaro-ata-helper");
    // A relative program folder yields the system folder's path here.
    EXPECT_EQ(choose("relative/folder"), system.path() / "quillaro-ata-helper");
    testsupport::WriteFile(program.path() / "quillaro-ata-helper", "");
    // A helper beside the program takes precedence over every root folder.
    EXPECT_EQ(choose(program.path()), program.path() / "quillaro-ata-helper");
}
