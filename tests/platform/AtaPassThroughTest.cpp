/*
 * Checks the ATA pass-through layer from both sides: BuildPassThroughCdb turns each DiskRequest
 * into a 16-byte ATA PASS-THROUGH command block, and DecodeCompletion sorts the kernel's reply
 * into a PassThroughResult. A reply is a ScsiCompletion holding the SCSI status, host status,
 * driver status, sense bytes and residual byte count. The helpers build sense in descriptor format
 * and in the two fixed layouts the comments describe. The same reply can decode differently
 * depending on the request: data reads go without CK_COND, while the enable, RETURN STATUS and
 * power-mode commands ask for the registers back. WriteReturnedRegisters then copies those
 * registers into an IDEREGS-sized buffer, and DescribeCompletion renders a reply as text for the
 * user.
 */
#include "AtaPassThrough.h"
#include "DriverKit.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <vector>

using namespace platform::ata;
using platform::disk::DiskRequest;

namespace {

// Pairs one request with the exact 16 bytes its command block must hold, so a single table drives
// the comparison.
struct CdbCase {
    DiskRequest request;
    PassThroughCdb cdb;
};

// ATA PASS-THROUGH(16): opcode, protocol, flags, then features, count, LBA low/mid/high
// (each as a high and a low byte), device, command, control. The non-data commands ask for
// the registers back (CK_COND, 0x20); the reads transfer one block from the device (0x0E).
const CdbCase kCdbCases[] = {
    {DiskRequest::EnableSmart,
     {0x85, 3 << 1, 0x20, 0, 0xD8, 0, 1, 0, 1, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
    {DiskRequest::Identify,
     {0x85, 4 << 1, 0x0E, 0, 0x00, 0, 1, 0, 1, 0, 0x00, 0, 0x00, 0xA0, 0xEC, 0}},
    {DiskRequest::ReadSmartData,
     {0x85, 4 << 1, 0x0E, 0, 0xD0, 0, 1, 0, 1, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
    {DiskRequest::ReadThresholds,
     {0x85, 4 << 1, 0x0E, 0, 0xD1, 0, 1, 0, 1, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
    {DiskRequest::SmartStatus,
     {0x85, 3 << 1, 0x20, 0, 0xDA, 0, 1, 0, 1, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
    {DiskRequest::PowerMode,
     {0x85, 3 << 1, 0x20, 0, 0x00, 0, 0, 0, 0, 0, 0x00, 0, 0x00, 0xA0, 0xE5, 0}},
    // SMART READ LOG, log address 06h in LBA low; EXECUTE OFF-LINE IMMEDIATE, the subcommand in
    // LBA low (1 short, 2 extended, 3 conveyance, 127 abort), off-line, no data.
    {DiskRequest::ReadSelfTestLog,
     {0x85, 4 << 1, 0x0E, 0, 0xD5, 0, 1, 0, 0x06, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
    {DiskRequest::StartShortSelfTest,
     {0x85, 3 << 1, 0x20, 0, 0xD4, 0, 0, 0, 0x01, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
    {DiskRequest::StartExtendedSelfTest,
     {0x85, 3 << 1, 0x20, 0, 0xD4, 0, 0, 0, 0x02, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
    {DiskRequest::StartConveyanceSelfTest,
     {0x85, 3 << 1, 0x20, 0, 0xD4, 0, 0, 0, 0x03, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
    {DiskRequest::AbortSelfTest,
     {0x85, 3 << 1, 0x20, 0, 0xD4, 0, 0, 0, 0x7F, 0, 0x4F, 0, 0xC2, 0xA0, 0xB0, 0}},
};

} // namespace

// Streaming the request as an int names the failing entry in the output, because DiskRequest
// itself has no printer.
TEST(AtaPassThrough, CommandBlockCarriesTheRegistersWithTheRightProtocol)
{
    for (const CdbCase& c : kCdbCases)
        EXPECT_EQ(BuildPassThroughCdb(c.request), c.cdb) << static_cast<int>(c.request);
}

namespace {

// Builds descriptor-format sense (response code 72h), with the ATA status return descriptor as the
// only descriptor.
std::vector<std::uint8_t> DescriptorSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq,
                                          std::uint8_t ataError, std::uint8_t ataStatus)
{
    // Byte 7 is the additional length: 14 covers exactly the one descriptor that follows, giving
    // 22 bytes in all.
    std::vector<std::uint8_t> sense{0x72, key, asc, ascq, 0, 0, 0, 14};
    // Descriptor code 09h, length 0Ch, then the extend byte, the error, and count and LBA low, mid
    // and high as high/low byte pairs, then device and status. Only the error and status vary
    // between callers.
    const std::uint8_t descriptor[14] = {0x09, 0x0C, 0,    ataError, 0,    1,    0,
                                         1,    0,    0x4F, 0,        0xC2, 0xA0, ataStatus};
    sense.insert(sense.end(), std::begin(descriptor), std::end(descriptor));
    return sense;
}

// Fixed format as kernels from 6.10 write it for pass-through: the VALID bit set and the ATA
// error and status in the information field.
std::vector<std::uint8_t> FixedSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq,
                                     std::uint8_t ataError, std::uint8_t ataStatus)
{
    // The 18 bytes are the 8-byte header plus the 10 additional bytes that byte 7 declares.
    std::vector<std::uint8_t> sense(18, 0);
    // 70h with the top bit set; that bit is the VALID flag, which marks the information field in
    // bytes 3 to 6 as meaningful.
    sense[0] = 0xF0;
    sense[2] = key;
    sense[3] = ataError;
    sense[4] = ataStatus;
    sense[7] = 10;
    sense[12] = asc;
    sense[13] = ascq;
    return sense;
}

// Fixed format as kernels before 6.10 write an error: no VALID bit, the ATA error, status,
// device and count at bytes 8 to 11.
std::vector<std::uint8_t> OldFixedSense(std::uint8_t key, std::uint8_t asc, std::uint8_t ascq,
                                        std::uint8_t ataError, std::uint8_t ataStatus)
{
    // Starts from a fixed reply whose information field is zero, then clears VALID and puts the
    // registers in the command-specific bytes instead.
    std::vector<std::uint8_t> sense = FixedSense(key, asc, ascq, 0, 0);
    sense[0] = 0x70;
    sense[8] = ataError;
    sense[9] = ataStatus;
    return sense;
}

// Debian 12's Linux 6.1 on QEMU's ich9-ahci, for IDENTIFY DEVICE sent with CK_COND.
const std::vector<std::uint8_t> kAhciIdentifySense{0x70, 0x00, 0x0B, 0x00, 0x00, 0x00,
                                                   0x00, 0x0A, 0x00, 0x58, 0xA0, 0x01,
                                                   0x00, 0x00, 0x00, 0x00, 0x00, 0x01};

// SCSI status bytes as the completion reports them.
constexpr std::uint8_t kGood = 0x00;
constexpr std::uint8_t kCheckCondition = 0x02;

// Sense keys; the tests also pass some other keys inline as raw numbers.
constexpr std::uint8_t kRecoveredError = 0x01;
constexpr std::uint8_t kAbortedCommand = 0x0B;

struct SenseCase {
    const char* what;
    ScsiCompletion completion;
    PassThroughResult expected;
};

// A residual of 0 means every requested byte arrived; a positive value is the count of bytes that
// did not.
ScsiCompletion Reply(std::uint8_t scsiStatus, std::vector<std::uint8_t> sense,
                     std::int32_t residual = 0)
{
    // The driver-sense flag is set only when sense bytes exist, so Reply(kCheckCondition, {})
    // yields a CHECK CONDITION that carries no sense at all, which is its own case below.
    const std::uint16_t driverStatus = sense.empty() ? 0 : kDriverSense;
    return {scsiStatus, 0, driverStatus, std::move(sense), residual};
}

} // namespace

// The reads are sent without CK_COND: the kernel says GOOD when the drive ended cleanly, and a
// whole sector must have arrived.
TEST(AtaPassThrough, DecidesTheOutcomeOfAReadFromItsSenseReply)
{
    using R = PassThroughResult;
    // Decoded as IDENTIFY, a read. Status 58h (DRQ among the flags, error 0) under ABORTED COMMAND
    // still counts as success, since the data phase is what matters. A short residual beats any
    // otherwise good answer: GOOD with 312 bytes missing is ShortTransfer. DRQ set alongside BUSY,
    // device fault or a missing ready flag (08h, D8h, 78h), a non-zero error register, or any
    // unreadable sense gives AtaError. Non-zero host or driver status gives TransportError even
    // under GOOD.
    const SenseCase cases[] = {
        {"GOOD with no sense, the whole sector", Reply(kGood, {}), R::Succeeded},
        {"GOOD with no sense but a short transfer", Reply(kGood, {}, 312), R::ShortTransfer},
        {"RECOVERED ERROR with status 0x50, descriptor format (ata_piix)",
         Reply(kCheckCondition, DescriptorSense(kRecoveredError, 0x00, 0x1D, 0x00, 0x50)),
         R::Succeeded},
        {"RECOVERED ERROR with status 0x50, fixed format",
         Reply(kCheckCondition, FixedSense(kRecoveredError, 0x00, 0x1D, 0x00, 0x50)), R::Succeeded},
        {"RECOVERED ERROR but a short transfer",
         Reply(kCheckCondition, DescriptorSense(kRecoveredError, 0x00, 0x1D, 0x00, 0x50), 512),
         R::ShortTransfer},
        {"ABORTED COMMAND with DRQ only, as Linux 6.1 reports it on ich9-ahci",
         Reply(kCheckCondition, kAhciIdentifySense), R::Succeeded},
        {"ABORTED COMMAND with DRQ only, descriptor format",
         Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x00, 0x58)),
         R::Succeeded},
        {"ABORTED COMMAND with DRQ only, fixed format from Linux 6.10",
         Reply(kCheckCondition, FixedSense(kAbortedCommand, 0x00, 0x00, 0x00, 0x58)), R::Succeeded},
        {"ABORTED COMMAND with DRQ only but a short transfer",
         Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x00, 0x58), 12),
         R::ShortTransfer},
        {"ABORTED COMMAND with DRQ and an error register",
         Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x04, 0x58)),
         R::AtaError},
        {"ABORTED COMMAND with ERR and ABRT, descriptor format",
         Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x04, 0x51)),
         R::AtaError},
        {"ABORTED COMMAND with ERR and ABRT, fixed format from Linux 6.10",
         Reply(kCheckCondition, FixedSense(kAbortedCommand, 0x00, 0x00, 0x04, 0x51)), R::AtaError},
        {"ABORTED COMMAND with ERR and ABRT, fixed format before Linux 6.10",
         Reply(kCheckCondition, OldFixedSense(kAbortedCommand, 0x00, 0x00, 0x04, 0x51)),
         R::AtaError},
        {"ABORTED COMMAND without the registers",
         Reply(kCheckCondition, {0x72, kAbortedCommand, 0x00, 0x00, 0, 0, 0, 0}), R::AtaError},
        {"ABORTED COMMAND with DRQ but not ready",
         Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x00, 0x08)),
         R::AtaError},
        {"ABORTED COMMAND with DRQ while busy",
         Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x00, 0xD8)),
         R::AtaError},
        {"ABORTED COMMAND with DRQ and a device fault",
         Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x00, 0x78)),
         R::AtaError},
        {"RECOVERED ERROR whose registers show ERR",
         Reply(kCheckCondition, DescriptorSense(kRecoveredError, 0x00, 0x1D, 0x04, 0x51)),
         R::AtaError},
        {"MEDIUM ERROR", Reply(kCheckCondition, OldFixedSense(0x03, 0x11, 0x04, 0x40, 0x51)),
         R::AtaError},
        {"CHECK CONDITION with no sense at all", Reply(kCheckCondition, {}), R::AtaError},
        {"sense of an unknown format", Reply(kCheckCondition, {0x7F, 0, 0}), R::AtaError},
        {"BUSY", Reply(0x08, {}), R::AtaError},
        {"host lost the device", {kGood, 0x01, 0, {}, 0}, R::TransportError},
        {"driver timeout", {kGood, 0, 0x06, {}, 0}, R::TransportError},
    };
    for (const SenseCase& c : cases)
        EXPECT_EQ(DecodeCompletion(DiskRequest::Identify, c.completion), c.expected) << c.what;
    // The other two reads follow the same rules; this checks only that a clean GOOD reply passes
    // for them too.
    for (const DiskRequest read : {DiskRequest::ReadSmartData, DiskRequest::ReadThresholds})
        EXPECT_EQ(DecodeCompletion(read, Reply(kGood, {})), R::Succeeded);
}

// The enable is sent with CK_COND: only the returned registers show that it worked.
TEST(AtaPassThrough, DecidesTheOutcomeOfTheEnableFromTheReturnedRegisters)
{
    using R = PassThroughResult;
    // Unlike a read, GOOD with no sense means the registers never came back, so the outcome is
    // NoAtaStatus rather than success. For the same reason, sense in an unknown format, or a
    // descriptor list missing or truncating the 09h descriptor, is also NoAtaStatus here, where
    // for a read it was AtaError. Status 58h fails here, because a command without data has no
    // reason to leave DRQ set. A zero status byte also fails, since it lacks the ready flag. Host
    // or driver trouble outranks sense that would otherwise pass.
    const SenseCase cases[] = {
        {"RECOVERED ERROR with status 0x50",
         Reply(kCheckCondition, DescriptorSense(kRecoveredError, 0x00, 0x1D, 0x00, 0x50)),
         R::Succeeded},
        {"NO SENSE with status 0x50",
         Reply(kCheckCondition, DescriptorSense(0x00, 0x00, 0x1D, 0x00, 0x50)), R::Succeeded},
        {"RECOVERED ERROR with status 0x50, fixed format",
         Reply(kCheckCondition, FixedSense(kRecoveredError, 0x00, 0x1D, 0x00, 0x50)), R::Succeeded},
        {"GOOD without the registers asked for", Reply(kGood, {}), R::NoAtaStatus},
        {"registers returned with ERR set",
         Reply(kCheckCondition, DescriptorSense(kRecoveredError, 0x00, 0x1D, 0x04, 0x51)),
         R::AtaError},
        {"registers returned with device fault",
         Reply(kCheckCondition, DescriptorSense(kRecoveredError, 0x00, 0x1D, 0x00, 0x70)),
         R::AtaError},
        {"registers returned while still busy",
         Reply(kCheckCondition, DescriptorSense(kRecoveredError, 0x00, 0x1D, 0x00, 0xD0)),
         R::AtaError},
        {"ABORTED COMMAND with DRQ only: no data command leaves DRQ set",
         Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x00, 0x58)),
         R::AtaError},
        {"RECOVERED ERROR with DRQ",
         Reply(kCheckCondition, DescriptorSense(kRecoveredError, 0x00, 0x1D, 0x00, 0x58)),
         R::AtaError},
        {"ABORTED COMMAND with ERR and ABRT",
         Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x04, 0x51)),
         R::AtaError},
        {"CD-ROM without a disc: NOT READY",
         Reply(kCheckCondition, OldFixedSense(0x02, 0x3A, 0x00, 0x00, 0x00)), R::AtaError},
        {"CD-ROM with a disc: ILLEGAL REQUEST",
         Reply(kCheckCondition, OldFixedSense(0x05, 0x20, 0x00, 0x00, 0x00)), R::AtaError},
        {"descriptor format without a status descriptor",
         Reply(kCheckCondition, {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 0}), R::NoAtaStatus},
        {"status descriptor cut short",
         Reply(kCheckCondition, {0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 4, 0x09, 0x0C, 0, 0}),
         R::NoAtaStatus},
        {"RECOVERED ERROR whose registers read as zero bytes",
         Reply(kCheckCondition, OldFixedSense(kRecoveredError, 0x18, 0x00, 0x00, 0x00)),
         R::AtaError},
        {"sense of an unknown format", Reply(kCheckCondition, {0x7F, 0, 0}), R::NoAtaStatus},
        {"CHECK CONDITION with no sense at all", Reply(kCheckCondition, {}), R::AtaError},
        {"BUSY", Reply(0x08, {}), R::AtaError},
        {"host lost the device",
         {kCheckCondition, 0x01, kDriverSense,
          DescriptorSense(kRecoveredError, 0x00, 0x1D, 0x00, 0x50), 0},
         R::TransportError},
        {"driver timeout",
         {kCheckCondition, 0, kDriverSense | 0x06,
          DescriptorSense(kRecoveredError, 0x00, 0x1D, 0x00, 0x50), 0},
         R::TransportError},
    };
    // Every case decodes as EnableSmart, so the expectations reflect the CK_COND rules alone.
    for (const SenseCase& c : cases)
        EXPECT_EQ(DecodeCompletion(DiskRequest::EnableSmart, c.completion), c.expected) << c.what;
}

// SMART RETURN STATUS and CHECK POWER MODE answer in their registers: with CK_COND a command
// that succeeded comes back as CHECK CONDITION, sense 1/00/1D, and the ATA status return
// descriptor (09h) holds every output register, each 16-bit field high byte first.
TEST(AtaPassThrough, ReadsTheOutputRegistersFromTheStatusReturnDescriptor)
{
    // Builds a status return descriptor with EEh in each high byte. A decoder that picked the high
    // byte of a pair would therefore write EEh into the answer, and none of the expected register
    // sets contains EEh.
    const auto statusReturn = [](std::uint8_t count, std::uint8_t mid, std::uint8_t high) {
        return std::vector<std::uint8_t>{0x72, 0x01, 0x00, 0x1D, 0,    0,     0,    14,
                                         0x09, 0x0C, 0x00, 0x00, 0xEE, count, 0xEE, 0x00,
                                         0xEE, mid,  0xEE, high, 0xA0, 0x50};
    };
    const struct {
        const char* what;
        DiskRequest request;
        std::vector<std::uint8_t> sense;
        // The eighth byte of IDEREGS stays zero in every expected set, and memcmp compares it as
        // well.
        IDEREGS registers; // error, count, LBA low, mid, high, device, status
    } cases[] = {
        {"PASSED",
         DiskRequest::SmartStatus,
         statusReturn(0x00, 0x4F, 0xC2),
         {0, 0, 0, 0x4F, 0xC2, 0xA0, 0x50, 0}},
        {"FAILING",
         DiskRequest::SmartStatus,
         statusReturn(0x00, 0xF4, 0x2C),
         {0, 0, 0, 0xF4, 0x2C, 0xA0, 0x50, 0}},
        {"standby",
         DiskRequest::PowerMode,
         statusReturn(0x00, 0, 0),
         {0, 0x00, 0, 0, 0, 0xA0, 0x50, 0}},
        {"active",
         DiskRequest::PowerMode,
         statusReturn(0xFF, 0, 0),
         {0, 0xFF, 0, 0, 0, 0xA0, 0x50, 0}},
    };
    for (const auto& c : cases) {
        const ScsiCompletion completion = Reply(kCheckCondition, c.sense);
        EXPECT_EQ(DecodeCompletion(c.request, completion), PassThroughResult::Succeeded) << c.what;
        // Starts zeroed so that any byte WriteReturnedRegisters leaves untouched compares as 0,
        // matching the trailing zero in the expectation.
        std::array<std::uint8_t, sizeof(IDEREGS)> answer{};
        ASSERT_TRUE(WriteReturnedRegisters(completion, answer)) << c.what;
        EXPECT_EQ(std::memcmp(answer.data(), &c.registers, sizeof c.registers), 0) << c.what;
    }
    // A drive that aborts RETURN STATUS, as some bridges do: no answer.
    EXPECT_EQ(DecodeCompletion(
                  DiskRequest::SmartStatus,
                  Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x04, 0x51))),
              PassThroughResult::AtaError);
    // Fixed-format sense has no place for the LBA registers: the answer is unknown.
    std::array<std::uint8_t, sizeof(IDEREGS)> answer{};
    // Fixed-format sense has nowhere to carry LBA mid and high. The register copy reports failure,
    // even though DecodeCompletion could call the same reply a success.
    EXPECT_FALSE(WriteReturnedRegisters(
        Reply(kCheckCondition, FixedSense(kRecoveredError, 0x00, 0x1D, 0x00, 0x50)), answer));
    // Without sense there are no registers to copy.
    EXPECT_FALSE(WriteReturnedRegisters(Reply(kGood, {}), answer));
}

// The header claims 200 additional bytes and the descriptor claims F0h, yet only 11 bytes exist.
// Parsing must be bounded by the vector's size, not by those lengths.
TEST(AtaPassThrough, DecodingStaysWithinTheSenseBytesWritten)
{
    // A descriptor that claims more bytes than were written must not be read past the end.
    const std::vector<std::uint8_t> sense{0x72, 0x01, 0x00, 0x1D, 0, 0, 0, 200, 0x09, 0xF0, 0};
    EXPECT_EQ(DecodeCompletion(DiskRequest::EnableSmart, Reply(kCheckCondition, sense)),
              PassThroughResult::NoAtaStatus);
    // The header itself still parses, so ParseSense returns a value; only its registers stay
    // empty.
    EXPECT_EQ(ParseSense(sense)->registers, std::nullopt);
}

// Layout: the status name, then the sense key name, ASC/ASCQ as two hex bytes, ATA status and
// error. The raw sense bytes follow in lowercase hex. A residual appears as a byte count, and
// non-zero host or driver status as four hex digits. Sense in an unknown format is shown only as
// raw bytes.
TEST(AtaPassThrough, DescribesTheKernelsAnswerForTheUser)
{
    EXPECT_EQ(DescribeCompletion(
                  Reply(kCheckCondition, DescriptorSense(kAbortedCommand, 0x00, 0x00, 0x04, 0x51))),
              "CHECK CONDITION, sense key ABORTED COMMAND, ASC/ASCQ 00/00, ATA status 0x51 error "
              "0x04 (sense 72 0b 00 00 00 00 00 0e 09 0c 00 04 00 01 00 01 00 4f 00 c2 a0 51)");
    EXPECT_EQ(DescribeCompletion(Reply(kCheckCondition, kAhciIdentifySense)),
              "CHECK CONDITION, sense key ABORTED COMMAND, ASC/ASCQ 00/00, ATA status 0x58 error "
              "0x00 (sense 70 00 0b 00 00 00 00 0a 00 58 a0 01 00 00 00 00 00 01)");
    EXPECT_EQ(DescribeCompletion(Reply(kGood, {}, 312)), "GOOD, 312 bytes not transferred");
    EXPECT_EQ(DescribeCompletion({kGood, 0x03, 0x06, {}, 0}),
              "GOOD, host status 0x0003, driver status 0x0006");
    EXPECT_EQ(DescribeCompletion(Reply(kCheckCondition, {0x7F, 0x01})),
              "CHECK CONDITION (sense 7f 01)");
}
