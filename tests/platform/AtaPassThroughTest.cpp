#include "AtaPassThrough.h"
#include "DriverKit.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::ata;

namespace {

struct CdbCase {
    AtaRequest request;
    PassThroughCdb cdb;
};

// ATA PASS-THROUGH(16): opcode, protocol, flags, then features, count, LBA low/mid/high
// (each as a high and a low byte), device, command, control.
const CdbCase kCdbCases[] = {
    {AtaRequest::EnableSmart,
     {0x85, 3 << 1, 0x20, 0, 0xD8, 0, 1, 0, 1, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
    {AtaRequest::Identify,
     {0x85, 4 << 1, 0x2E, 0, 0x00, 0, 1, 0, 1, 0, 0x00, 0, 0x00, 0xA0, 0xEC, 0}},
    {AtaRequest::ReadSmartData,
     {0x85, 4 << 1, 0x2E, 0, 0xD0, 0, 1, 0, 1, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
    {AtaRequest::ReadThresholds,
     {0x85, 4 << 1, 0x2E, 0, 0xD1, 0, 1, 0, 1, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
};

} // namespace

TEST(AtaPassThrough, CommandBlockCarriesTheRegistersWithTheRightProtocol)
{
    for (const CdbCase& c : kCdbCases)
        EXPECT_EQ(BuildPassThroughCdb(c.request), c.cdb) << static_cast<int>(c.request);
}

TEST(AtaPassThrough, AllowsExactlyTheFourCommandsOfTheReadSequence)
{
    const AtaRegisters enable{0xD8, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0};
    const AtaRegisters identify{0x00, 1, 1, 0x00, 0x00, 0xA0, 0xEC};
    const AtaRegisters values{0xD0, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0};
    const AtaRegisters thresholds{0xD1, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0};
    EXPECT_EQ(AllowedRequest(SMART_SEND_DRIVE_COMMAND, enable), AtaRequest::EnableSmart);
    EXPECT_EQ(AllowedRequest(SMART_RCV_DRIVE_DATA, identify), AtaRequest::Identify);
    EXPECT_EQ(AllowedRequest(SMART_RCV_DRIVE_DATA, values), AtaRequest::ReadSmartData);
    EXPECT_EQ(AllowedRequest(SMART_RCV_DRIVE_DATA, thresholds), AtaRequest::ReadThresholds);
    // The slave bit of the 9x family's records changes nothing: the kernel picks the device.
    AtaRegisters slave = values;
    slave.device = 0xB0;
    EXPECT_EQ(AllowedRequest(SMART_RCV_DRIVE_DATA, slave), AtaRequest::ReadSmartData);
}

TEST(AtaPassThrough, RefusesEverythingElse)
{
    struct Refused {
        const char* what;
        DWORD code;
        AtaRegisters registers;
    };
    const Refused refused[] = {
        {"enable as a data read", SMART_RCV_DRIVE_DATA, {0xD8, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        {"identify as a non-data command", SMART_SEND_DRIVE_COMMAND, {0, 1, 1, 0, 0, 0xA0, 0xEC}},
        {"read values under another control code",
         SMART_GET_VERSION,
         {0xD0, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        {"SMART WRITE LOG", SMART_SEND_DRIVE_COMMAND, {0xD6, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        {"SMART EXECUTE OFF-LINE", SMART_SEND_DRIVE_COMMAND, {0xD4, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        {"SMART DISABLE OPERATIONS",
         SMART_SEND_DRIVE_COMMAND,
         {0xD9, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        {"SMART without its signature", SMART_RCV_DRIVE_DATA, {0xD0, 1, 1, 0x00, 0x00, 0xA0, 0xB0}},
        {"read values of two sectors", SMART_RCV_DRIVE_DATA, {0xD0, 2, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        {"IDENTIFY PACKET DEVICE", SMART_RCV_DRIVE_DATA, {0, 1, 1, 0, 0, 0xA0, 0xA1}},
        {"WRITE SECTORS", SMART_RCV_DRIVE_DATA, {0, 1, 1, 0, 0, 0xA0, 0x30}},
        {"SECURITY ERASE UNIT", SMART_SEND_DRIVE_COMMAND, {0, 1, 1, 0, 0, 0xA0, 0xF4}},
        {"DOWNLOAD MICROCODE", SMART_SEND_DRIVE_COMMAND, {0x07, 1, 1, 0, 0, 0xA0, 0x92}},
    };
    for (const Refused& r : refused)
        EXPECT_EQ(AllowedRequest(r.code, r.registers), std::nullopt) << r.what;
}

namespace {

std::vector<std::uint8_t> DescriptorSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq,
                                          std::uint8_t ataError, std::uint8_t ataStatus)
{
    std::vector<std::uint8_t> sense{0x72, key, asc, ascq, 0, 0, 0, 14};
    const std::uint8_t descriptor[14] = {0x09, 0x0C, 0,    ataError, 0,    1,    0,
                                         1,    0,    0x4F, 0,        0xC2, 0xA0, ataStatus};
    sense.insert(sense.end(), std::begin(descriptor), std::end(descriptor));
    return sense;
}

std::vector<std::uint8_t> FixedSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq,
                                     std::uint8_t ataError, std::uint8_t ataStatus)
{
    std::vector<std::uint8_t> sense(18, 0);
    sense[0] = 0x70;
    sense[2] = key;
    sense[3] = ataError;
    sense[4] = ataStatus;
    sense[7] = 10;
    sense[12] = asc;
    sense[13] = ascq;
    return sense;
}

constexpr std::uint8_t kCheckCondition = 0x02;
constexpr std::uint16_t kDriverSense = 0x08;

struct SenseCase {
    const char* what;
    std::uint8_t scsiStatus;
    std::uint16_t hostStatus;
    std::uint16_t driverStatus;
    std::vector<std::uint8_t> sense;
    PassThroughResult expected;
};

} // namespace

TEST(AtaPassThrough, DecodesSuccessErrorAndMissingStatus)
{
    using R = PassThroughResult;
    const SenseCase cases[] = {
        {"success: registers returned, drive ready", kCheckCondition, 0, kDriverSense,
         DescriptorSense(0x01, 0x00, 0x1D, 0x00, 0x50), R::Succeeded},
        {"success reported with NO SENSE", kCheckCondition, 0, kDriverSense,
         DescriptorSense(0x00, 0x00, 0x1D, 0x00, 0x50), R::Succeeded},
        {"success in fixed format", kCheckCondition, 0, kDriverSense,
         FixedSense(0x01, 0x00, 0x1D, 0x00, 0x50), R::Succeeded},
        {"registers returned with ERR set", kCheckCondition, 0, kDriverSense,
         DescriptorSense(0x01, 0x00, 0x1D, 0x04, 0x51), R::AtaError},
        {"registers returned with device fault", kCheckCondition, 0, kDriverSense,
         DescriptorSense(0x01, 0x00, 0x1D, 0x00, 0x70), R::AtaError},
        {"registers returned while still busy", kCheckCondition, 0, kDriverSense,
         DescriptorSense(0x01, 0x00, 0x1D, 0x00, 0xD0), R::AtaError},
        {"aborted command, descriptor format", kCheckCondition, 0, kDriverSense,
         DescriptorSense(0x0B, 0x00, 0x00, 0x04, 0x51), R::AtaError},
        {"aborted command, fixed format (status not at byte 4)", kCheckCondition, 0, kDriverSense,
         FixedSense(0x0B, 0x00, 0x00, 0x00, 0x00), R::AtaError},
        {"CD-ROM without a disc: NOT READY", kCheckCondition, 0, kDriverSense,
         FixedSense(0x02, 0x3A, 0x00, 0x00, 0x00), R::AtaError},
        {"CD-ROM with a disc: ILLEGAL REQUEST", kCheckCondition, 0, kDriverSense,
         FixedSense(0x05, 0x20, 0x00, 0x00, 0x00), R::AtaError},
        {"GOOD without the registers asked for", 0x00, 0, 0, {}, R::NoAtaStatus},
        {"descriptor format without a status descriptor",
         kCheckCondition,
         0,
         kDriverSense,
         {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 0},
         R::NoAtaStatus},
        {"status descriptor cut short",
         kCheckCondition,
         0,
         kDriverSense,
         {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 4, 0x09, 0x0C, 0, 0},
         R::NoAtaStatus},
        {"fixed format without pass-through information", kCheckCondition, 0, kDriverSense,
         FixedSense(0x01, 0x18, 0x00, 0x00, 0x50), R::NoAtaStatus},
        {"sense of an unknown format",
         kCheckCondition,
         0,
         kDriverSense,
         {0x7F, 0, 0},
         R::NoAtaStatus},
        {"CHECK CONDITION with no sense at all", kCheckCondition, 0, 0, {}, R::AtaError},
        {"BUSY", 0x08, 0, 0, {}, R::AtaError},
        {"host lost the device", kCheckCondition, 0x01, kDriverSense,
         DescriptorSense(0x01, 0x00, 0x1D, 0x00, 0x50), R::TransportError},
        {"driver timeout", kCheckCondition, 0, kDriverSense | 0x06,
         DescriptorSense(0x01, 0x00, 0x1D, 0x00, 0x50), R::TransportError},
    };
    for (const SenseCase& c : cases) {
        const ScsiCompletion completion{c.scsiStatus, c.hostStatus, c.driverStatus, c.sense};
        EXPECT_EQ(DecodeCompletion(completion), c.expected) << c.what;
    }
}

TEST(AtaPassThrough, DecodingStaysWithinTheSenseBytesWritten)
{
    // A descriptor that claims more bytes than were written must not be read past the end.
    const std::vector<std::uint8_t> sense{0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 200, 0x09, 0xF0, 0};
    EXPECT_EQ(DecodeCompletion({kCheckCondition, 0, kDriverSense, sense}),
              PassThroughResult::NoAtaStatus);
}
