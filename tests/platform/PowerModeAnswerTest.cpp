// CHECK POWER MODE where the system answers it rather than the drive: the record the caller
// reads, and on Windows the system's disk back end that writes it.

#include "DriverCallTranslation.h"
#include "DriverKit.h"
#include "RequestAnswers.h"

#ifdef _WIN32
#include "windows/WindowsDiskBackend.h"
#endif

#include <gtest/gtest.h>

#include <array>

namespace {

using platform::disk::DiskRequest;

// SENDCMDOUTPARAMS: cBufferSize (4 bytes), DRIVERSTATUS (12), then the eight output registers.
constexpr std::size_t kRegisters = 16;
constexpr std::size_t kAnswerLength = kRegisters + 8;

TEST(PowerModeAnswerTest, SpinStateIsActiveOrStandbyInTheSectorCount)
{
    const struct {
        bool spunUp;
        BYTE sectorCount;
    } cases[] = {{true, 0xFF}, {false, 0x00}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.spunUp ? "spun up" : "spun down");
        std::array<BYTE, kAnswerLength> out;
        out.fill(0xCC);
        EXPECT_EQ(platform::disk::WriteSpinStateAnswer(c.spunUp, out), kAnswerLength);
        // clang-format off
        const std::array<BYTE, kAnswerLength> expected{
            8, 0, 0, 0,                                 // cBufferSize: the registers
            0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,         // driver status: no error
            0, c.sectorCount, 0, 0, 0, 0xA0, 0x50, 0};  // ready, no error
        // clang-format on
        EXPECT_EQ(out, expected);
    }
}

#ifdef _WIN32
// Wine's GetDevicePowerState succeeds without telling whether the disk spins: a disk the system
// says nothing about is read, never taken for one in standby. Every other request still goes to
// the disk driver as it is.
TEST(PowerModeAnswerTest, WindowsBackEndAnswersPowerModeWithoutTheDriver)
{
    platform::WindowsDiskBackend disk;
    const HANDLE device = disk.CreateFileA("\\\\.\\PhysicalDrive0", GENERIC_READ | GENERIC_WRITE,
                                           FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    ASSERT_NE(device, INVALID_HANDLE_VALUE);

    const auto call = platform::disk::CallFor(DiskRequest::PowerMode, 0);
    std::array<BYTE, kAnswerLength> out{};
    DWORD returned = 0;
    ASSERT_TRUE(disk.DeviceIoControl(device, call.controlCode, call.input.data(),
                                     static_cast<DWORD>(call.input.size()), out.data(),
                                     static_cast<DWORD>(out.size()), returned));
    EXPECT_EQ(returned, kAnswerLength);
    EXPECT_EQ(out[kRegisters + 1], ATA_POWER_ACTIVE);

    // Too small a buffer for the answer is refused as the driver refuses it.
    EXPECT_FALSE(disk.DeviceIoControl(device, call.controlCode, call.input.data(),
                                      static_cast<DWORD>(call.input.size()), out.data(),
                                      kAnswerLength - 1, returned));
    EXPECT_EQ(disk.GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));

    // SMART RETURN STATUS goes to the driver, which answers it as the system would directly.
    const auto status = platform::disk::CallFor(DiskRequest::SmartStatus, 0);
    std::array<BYTE, kAnswerLength> direct{};
    DWORD directReturned = 0;
    const BOOL directResult =
        ::DeviceIoControl(device, status.controlCode, const_cast<BYTE*>(status.input.data()),
                          static_cast<DWORD>(status.input.size()), direct.data(),
                          static_cast<DWORD>(direct.size()), &directReturned, nullptr);
    const DWORD directError = ::GetLastError();
    out.fill(0);
    const BOOL result = disk.DeviceIoControl(device, status.controlCode, status.input.data(),
                                             static_cast<DWORD>(status.input.size()), out.data(),
                                             static_cast<DWORD>(out.size()), returned);
    EXPECT_EQ(result, directResult);
    EXPECT_EQ(disk.GetLastError(), directError);
    EXPECT_EQ(returned, directReturned);
    EXPECT_EQ(out, direct);
    EXPECT_TRUE(disk.CloseHandle(device));
}
#endif

} // namespace
