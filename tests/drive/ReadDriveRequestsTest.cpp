// The exact requests a read sends, on both platform families and at every position.

#include "SimulatedDriveFixture.h"
#include "mSMARTCall.h"

#include <string>

namespace {

using platform::sim::DriverRequest;
using Bytes = std::vector<std::uint8_t>;

// SENDCMDINPARAMS as 32 bytes: buffer size, the seven registers, bDriveNumber, zeros.
Bytes CommandBytes(std::uint16_t bufferSize, std::uint8_t features, std::uint8_t cylLow,
                   std::uint8_t cylHigh, std::uint8_t driveHead, std::uint8_t command,
                   std::uint8_t driveNumber)
{
    // Checks the exact requests one successful read sends. For each family and slot, the recorded
    // list must be: open, a query with no input, then the enable, identify, values and thresholds
    // commands on that handle, and finally a close. CommandBytes builds each command's 32 expected
    // input bytes, and FamilyCase gives the open's arguments and the drive/head byte for each
    // platform and slot. The fixture counts how often the platform family was asked, and a read
    // asks four times.
    Bytes bytes(32, 0);
    // The buffer size is little endian in bytes 0 and 1. 512 gives 0x00 then 0x02, and bytes 2 and
    // 3 stay zero.
    bytes[0] = static_cast<std::uint8_t>(bufferSize & 0xFF);
    bytes[1] = static_cast<std::uint8_t>(bufferSize >> 8);
    bytes[4] = features;
    bytes[5] = 1; // sector count
    bytes[6] = 1; // sector number
    bytes[7] = cylLow;
    bytes[8] = cylHigh;
    bytes[9] = driveHead;
    bytes[10] = command;
    bytes[12] = driveNumber;
    return bytes;
}

struct FamilyCase {
    DWORD platformId;
    int slot;
    std::string path;
    DWORD access;
    DWORD share;
    DWORD disposition;
    std::uint8_t dataDriveHead; // identify, values and thresholds
};

std::string Name(const testing::TestParamInfo<FamilyCase>& info)
{
    // Gives case names such as "NTSlot0" or "Win9xSlot3".
    return std::string(info.param.platformId == VER_PLATFORM_WIN32_NT ? "NT" : "Win9x") + "Slot" +
           std::to_string(info.param.slot);
}

void PrintTo(const FamilyCase& family, std::ostream* out)
{
    *out << family.path << " slot " << family.slot;
}

class ReadDriveRequests : public SimulatedDriveTest,
                          public testing::WithParamInterface<FamilyCase> {};

TEST_P(ReadDriveRequests, SendsTheFiveRequestsInOrderOnOneHandleAndClosesIt)
{
    const FamilyCase& c = GetParam();
    using test_support::Drive;
    auto& driver = Use(test_support::SetWith(c.slot,
                                             Drive(test_support::IdentifySector({}),
                                                   test_support::ValuesSector({{1, 100, 100}}),
                                                   test_support::ThresholdsSector({{1, 6}})),
                                             c.platformId));

    EXPECT_EQ(ReadDrive(Driver(), c.slot).Kind, DriveKind::IdeDrive);

    const auto& requests = driver.Requests();
    // One open, five controls and one close make seven requests, and there are no retries or extra
    // queries.
    ASSERT_EQ(requests.size(), 7u);
    const DriverRequest& open = requests[0];
    EXPECT_EQ(open.call, DriverRequest::Call::CreateFile);
    EXPECT_EQ(open.path, c.path);
    EXPECT_EQ(open.access, c.access);
    EXPECT_EQ(open.shareMode, c.share);
    EXPECT_EQ(open.disposition, c.disposition);

    const auto slot = static_cast<std::uint8_t>(c.slot);
    struct Expected {
        DWORD code;
        Bytes input;
        DWORD outputLength;
    };
    // The enable sends no buffer and expects 16 output bytes. Each data command sends a 512-byte
    // buffer and expects 528 bytes, which is 512 plus 16. The slot always goes in the drive-number
    // byte.
    const Expected expected[] = {
        {0x00074080, {}, 24},
        // The enable command never carries the slave bit.
        {0x0007C084, CommandBytes(0, 0xD8, 0x4F, 0xC2, 0xA0, 0xB0, slot), 16},
        {0x0007C088, CommandBytes(512, 0x00, 0x00, 0x00, c.dataDriveHead, 0xEC, slot), 528},
        {0x0007C088, CommandBytes(512, 0xD0, 0x4F, 0xC2, c.dataDriveHead, 0xB0, slot), 528},
        {0x0007C088, CommandBytes(512, 0xD1, 0x4F, 0xC2, c.dataDriveHead, 0xB0, slot), 528},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        SCOPED_TRACE("request " + std::to_string(i + 1));
        const DriverRequest& request = requests[i + 1];
        EXPECT_EQ(request.call, DriverRequest::Call::DeviceIoControl);
        EXPECT_EQ(request.handle, open.handle);
        EXPECT_EQ(request.controlCode, expected[i].code);
        EXPECT_EQ(request.input, expected[i].input);
        EXPECT_EQ(request.inputLength, expected[i].input.size());
        EXPECT_EQ(request.outputLength, expected[i].outputLength);
    }
    EXPECT_EQ(requests[6].call, DriverRequest::Call::CloseHandle);
    EXPECT_EQ(requests[6].handle, open.handle);
    EXPECT_EQ(driver.OpenHandles(), 0);
    // The family is asked afresh when opening and for each of the three data commands.
    EXPECT_EQ(driver.VersionInfoQueries(), 4);
}

const std::string kPhysicalDrive = "\\\\.\\PhysicalDrive";
const std::string kSmartVsd = "\\\\.\\SMARTVSD";
constexpr DWORD kNt = VER_PLATFORM_WIN32_NT;
constexpr DWORD k9x = VER_PLATFORM_WIN32_WINDOWS;

// NT opens PhysicalDriveN, one path per slot, and always uses drive/head 0xA0. 9x opens the single
// SMARTVSD device for every slot with other open arguments, and uses 0xB0 on odd slots for the
// data commands.
INSTANTIATE_TEST_SUITE_P(
    BothFamilies, ReadDriveRequests,
    testing::Values(FamilyCase{kNt, 0, kPhysicalDrive + "0", 0xC0000000, 3, 3, 0xA0},
                    FamilyCase{kNt, 1, kPhysicalDrive + "1", 0xC0000000, 3, 3, 0xA0},
                    FamilyCase{kNt, 2, kPhysicalDrive + "2", 0xC0000000, 3, 3, 0xA0},
                    FamilyCase{kNt, 3, kPhysicalDrive + "3", 0xC0000000, 3, 3, 0xA0},
                    FamilyCase{k9x, 0, kSmartVsd, 0, 0, 1, 0xA0},
                    FamilyCase{k9x, 1, kSmartVsd, 0, 0, 1, 0xB0},
                    FamilyCase{k9x, 2, kSmartVsd, 0, 0, 1, 0xA0},
                    FamilyCase{k9x, 3, kSmartVsd, 0, 0, 1, 0xB0}),
    Name);

} // namespace
