// The one request core: the numbers each transport gives the requests on the wire, the
// messages that carry them, and the driver calls that stand for them, read and written.

#include "DriverCallTranslation.h"
#include "RequestCodec.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform::disk;

namespace {

// The numbers the helpers and the disk service have always used, and the driver's output
// buffers as the driver kit lays them out: the 16-byte status header, then a sector or the
// drive's 8 output registers (an IDEREGS); the 24-byte version record; the 48-byte NVMe
// descriptor, then the data.
const struct {
    // The request this row describes; the first test requires RequestTable to have exactly as many
    // rows as this list, so each request must appear here.
    DiskRequest request;
    // Each transport's wire number for the request, where 0 marks a transport that does not carry
    // it; the tests look a request up by number only when that number is nonzero.
    std::uint8_t ataHelper, nvmeHelper, service;
    // The driver's output buffer size, header plus data: Identify's is the 16-byte status header
    // and a 512-byte sector, 528 bytes in all, and both the table row and CallFor's call must give
    // it.
    DWORD outputLength;
    // Defaults to Read, so only the self-test starts and aborts spell out ChangesDrive; the codec
    // tests use this to decide what a read-only caller may send.
    Access access = Access::Read;
} kWire[] = {
    {DiskRequest::EnableSmart, 1, 0, 1, 16},
    {DiskRequest::Identify, 2, 0, 2, 16 + 512},
    {DiskRequest::ReadSmartData, 3, 0, 3, 16 + 512},
    {DiskRequest::ReadThresholds, 4, 0, 4, 16 + 512},
    {DiskRequest::DriverVersion, 0, 0, 5, 24},
    {DiskRequest::NvmeIdentify, 0, 1, 6, 48 + 4096},
    {DiskRequest::NvmeHealthLog, 0, 2, 7, 48 + 512},
    {DiskRequest::SmartStatus, 5, 0, 8, 16 + 8},
    {DiskRequest::PowerMode, 6, 0, 9, 16 + 8},
    {DiskRequest::ReadSelfTestLog, 7, 0, 10, 16 + 512},
    {DiskRequest::StartShortSelfTest, 8, 0, 11, 16, Access::ChangesDrive},
    {DiskRequest::StartExtendedSelfTest, 9, 0, 12, 16, Access::ChangesDrive},
    {DiskRequest::StartConveyanceSelfTest, 10, 0, 13, 16, Access::ChangesDrive},
    {DiskRequest::AbortSelfTest, 11, 0, 14, 16, Access::ChangesDrive},
    {DiskRequest::NvmeSelfTestLog, 0, 3, 15, 48 + 564},
    // The protocol command's 80-byte header and the 64-byte submission entry, in and out.
    {DiskRequest::NvmeStartShortSelfTest, 0, 4, 16, 80 + 64, Access::ChangesDrive},
    {DiskRequest::NvmeStartExtendedSelfTest, 0, 5, 17, 80 + 64, Access::ChangesDrive},
    {DiskRequest::NvmeAbortSelfTest, 0, 6, 18, 80 + 64, Access::ChangesDrive},
};

// The three transports that every per-channel check below walks through.
constexpr Channel kChannels[] = {Channel::AtaHelper, Channel::NvmeHelper, Channel::DiskService};

// Scans kWire for the request and picks the column for the channel; the last branch serves
// DiskService, so any channel but the two helpers reads the service's column.
std::uint8_t ExpectedNumber(Channel channel, DiskRequest request)
{
    for (const auto& wire : kWire)
        if (wire.request == request)
            return channel == Channel::AtaHelper    ? wire.ataHelper
                   : channel == Channel::NvmeHelper ? wire.nvmeHelper
                                                    : wire.service;
    // A request missing from kWire yields 0, the same value as a request the channel does not
    // carry.
    return 0;
}

// Copies the record's first SENDCMDIN_LENGTH bytes, the length CallFor's ATA input must have for
// the byte comparison below to hold.
std::vector<BYTE> Bytes(const SENDCMDINPARAMS& in)
{
    std::vector<BYTE> bytes(SENDCMDIN_LENGTH);
    std::memcpy(bytes.data(), &in, SENDCMDIN_LENGTH);
    return bytes;
}

// An ATA command's record as the drive-access code writes it, with these registers.
std::vector<BYTE> Record(DWORD bufferSize, const AtaRegisters& r, BYTE driveNumber = 0)
{
    // Value-initialised so every field not set below, the data buffer included, is zero, as the
    // drive-access code's record must be to compare equal.
    SENDCMDINPARAMS in{};
    in.cBufferSize = bufferSize;
    // Registers in IDEREGS order: features, sector count, LBA low, mid and high, drive/head,
    // command; the eighth byte is the reserved one and stays 0.
    in.irDriveRegs = {r.features, r.sectorCount, r.lbaLow,  r.lbaMid,
                      r.lbaHigh,  r.device,      r.command, 0};
    // Position 0 unless given; the tests pass 2 to see the position carried and 4 to see a fifth
    // position refused.
    in.bDriveNumber = driveNumber;
    return Bytes(in);
}

// A SMART command's registers, with its sub-command and the signature.
AtaRegisters Smart(BYTE features)
{
    // Sector count and LBA low 1, the 4Fh/C2h pair in LBA mid and high, device A0h and command
    // B0h; only the features byte, the SMART sub-command, varies between callers.
    return {features, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0};
}

// Reads a raw call back through RequestOfCall and keeps only the request, so a refused call
// compares equal to std::nullopt.
std::optional<DiskRequest> RequestOf(DWORD code, const std::vector<BYTE>& input)
{
    // An empty input goes in as a null pointer with size 0, the same form the translation test
    // uses for calls without input.
    const auto call = RequestOfCall(code, input.empty() ? nullptr : input.data(),
                                    static_cast<DWORD>(input.size()));
    return call ? std::optional(call->request) : std::nullopt;
}

} // namespace

// Checks the codec's table against kWire row by row: output length, access, and for each channel
// the wire number in both directions.
TEST(DiskRequestTable, EachTransportKeepsItsNumbersAndTheDriversBuffers)
{
    // ASSERT rather than EXPECT: with a table of another size a request is missing or extra, and
    // the row checks below would not cover it.
    ASSERT_EQ(RequestTable().size(), std::size(kWire));
    for (const auto& wire : kWire) {
        const RequestRow& row = RowOf(wire.request);
        EXPECT_EQ(row.request, wire.request);
        // row.command names the failing row in the message.
        EXPECT_EQ(row.outputLength, wire.outputLength) << row.command;
        EXPECT_EQ(row.access, wire.access) << row.command;
        for (const Channel channel : kChannels) {
            const std::uint8_t number = ExpectedNumber(channel, wire.request);
            EXPECT_EQ(WireNumber(channel, wire.request), number) << row.command;
            // Only a nonzero number maps back to a request, since 0 stands for every request the
            // channel lacks.
            if (number != 0) {
                EXPECT_EQ(RequestNumbered(channel, number), wire.request) << row.command;
            }
        }
    }
}

// Each transport takes exactly the requests it carries, at the four positions, in the one form
// the program sends, and refuses every other message of two bytes before it reaches a drive.
TEST(RequestCodec, EveryTwoByteMessageButTheValidOnesIsRefused)
{
    // Tries all 65536 two-byte messages on each channel without an access argument; the exact
    // count of those taken catches any message accepted outside the table, even one that
    // round-trips.
    for (const Channel channel : kChannels) {
        int taken = 0;
        for (unsigned first = 0; first < 256; ++first) {
            for (unsigned second = 0; second < 256; ++second) {
                const std::uint8_t message[] = {static_cast<std::uint8_t>(first),
                                                static_cast<std::uint8_t>(second)};
                const auto request = ParseRequest(channel, message);
                if (!request)
                    continue;
                ++taken;
                // The first byte is the position, 0 to 3; from 4 up the message must be refused.
                EXPECT_LT(first, 4u);
                // The second byte must be the parsed request's number in kWire for this channel.
                EXPECT_EQ(ExpectedNumber(channel, request->request), second);
                // Encoding what was parsed must give back the same two bytes, so parse and encode
                // agree on every accepted message.
                const auto encoded = EncodeRequest(channel, *request);
                EXPECT_TRUE(std::equal(encoded.begin(), encoded.end(), std::begin(message)));
            }
        }
        // Counts the channel's read-only requests; starts and aborts need ChangesDrive and so are
        // refused when no access is given.
        int reads = 0;
        for (const auto& wire : kWire)
            reads += ExpectedNumber(channel, wire.request) != 0 && wire.access == Access::Read;
        // Four positions times the read requests: the ATA helper has 7 (numbers 1 to 7), so 28;
        // the NVMe helper 3, so 12; the service 11, so 44.
        EXPECT_EQ(taken, 4 * reads) << static_cast<int>(channel);
    }
    // Length counts too: a valid two-byte prefix with a third byte is refused, and so is its first
    // byte alone.
    const std::uint8_t longer[] = {0, 1, 0};
    EXPECT_FALSE(ParseRequest(Channel::DiskService, longer));
    EXPECT_FALSE(ParseRequest(Channel::DiskService, std::span(longer).first(1)));
}

// A self-test's start or abort is taken only from a caller granted the right to change the drive;
// such a caller still reaches nothing beyond the table.
TEST(RequestCodec, ARequestThatChangesTheDriveNeedsThatRight)
{
    // At position 3, the last valid one, a read-only caller gets only Read requests, while a
    // ChangesDrive caller gets every request the channel carries.
    for (const Channel channel : kChannels) {
        for (const auto& wire : kWire) {
            const std::uint8_t number = ExpectedNumber(channel, wire.request);
            if (number == 0)
                continue;
            const std::uint8_t message[] = {3, number};
            const auto asRead = ParseRequest(channel, message, Access::Read);
            const auto asOwner = ParseRequest(channel, message, Access::ChangesDrive);
            EXPECT_EQ(asRead.has_value(), wire.access == Access::Read)
                << RowOf(wire.request).command;
            ASSERT_TRUE(asOwner) << RowOf(wire.request).command;
            EXPECT_EQ(asOwner->request, wire.request);
        }
        const std::uint8_t unknown[] = {0, 99};
        // 99 appears in no channel's column, so even the ChangesDrive right cannot make an unknown
        // number pass.
        EXPECT_FALSE(ParseRequest(channel, unknown, Access::ChangesDrive));
    }
}

// ParseReply checks a reply's length against its first byte, the status, and the request asked; an
// accepted reply must round-trip through EncodeReply.
TEST(RequestCodec, ARepliesBodyMustFitItsStatusAndRequest)
{
    // The ATA helper's identify answer, its enable answer, a refusal, a failure report.
    const std::vector<std::uint8_t> identify(1 + 528, 0);
    // The enable's answer is a status byte and the 16-byte header alone, matching EnableSmart's
    // output length of 16 in kWire.
    const std::vector<std::uint8_t> enable(1 + 16, 0);
    const struct {
        const char* what;
        Channel channel;
        DiskRequest request;
        std::vector<std::uint8_t> message;
        // Whether ParseReply must accept the message for this channel and request.
        bool fits;
    } cases[] = {
        {"an identify answer", Channel::AtaHelper, DiskRequest::Identify, identify, true},
        {"a sector after the enable", Channel::AtaHelper, DiskRequest::EnableSmart, identify,
         false},
        {"the enable's header", Channel::AtaHelper, DiskRequest::EnableSmart, enable, true},
        {"a refusal", Channel::AtaHelper, DiskRequest::Identify, {1}, true},
        {"a refusal with data", Channel::AtaHelper, DiskRequest::Identify, {1, 0}, false},
        {"the shortest kernel report", Channel::AtaHelper, DiskRequest::Identify,
         std::vector<std::uint8_t>(1 + 9, 4), true},
        {"a kernel report cut short", Channel::AtaHelper, DiskRequest::Identify,
         std::vector<std::uint8_t>(1 + 8, 4), false},
        {"the NVMe helper's page", Channel::NvmeHelper, DiskRequest::NvmeHealthLog,
         std::vector<std::uint8_t>(1 + 512, 0), true},
        {"the controller's status",
         Channel::NvmeHelper,
         DiskRequest::NvmeHealthLog,
         {4, 9, 0},
         true},
        {"a change not granted, with nothing after it",
         Channel::AtaHelper,
         DiskRequest::StartShortSelfTest,
         {5},
         true},
        {"a change not granted, with a body",
         Channel::NvmeHelper,
         DiskRequest::NvmeStartShortSelfTest,
         {5, 0},
         false},
        {"a status the helpers do not have",
         Channel::NvmeHelper,
         DiskRequest::NvmeHealthLog,
         {6},
         false},
        {"the service's busy position",
         Channel::DiskService,
         DiskRequest::Identify,
         {2, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         true},
        {"the service's refusal of a client without the right",
         Channel::DiskService,
         DiskRequest::StartShortSelfTest,
         {3, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         true},
        {"that refusal with data",
         Channel::DiskService,
         DiskRequest::StartShortSelfTest,
         {3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         false},
        {"a failure report from the service, which has none",
         Channel::DiskService,
         DiskRequest::Identify,
         {4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
         false},
        {"the service's header cut short",
         Channel::DiskService,
         DiskRequest::Identify,
         {1, 0, 0, 0, 0, 0, 0, 0, 0},
         false},
    };
    // Each case is parsed with its channel and request, then checked for acceptance and for an
    // exact round trip.
    for (const auto& c : cases) {
        const auto reply = ParseReply(c.channel, c.request, c.message);
        EXPECT_EQ(reply.has_value(), c.fits) << c.what;
        if (reply) {
            // An accepted reply must encode back to its very bytes, so parsing neither drops nor
            // pads anything.
            EXPECT_EQ(EncodeReply(*reply), c.message) << c.what;
        }
    }
    // The ATA helper's longest reply is a status byte and the 528-byte sector output.
    EXPECT_EQ(LongestReply(Channel::AtaHelper), 1u + 528u);
    // The NVMe helper's is a status byte and the 4096-byte identify data.
    EXPECT_EQ(LongestReply(Channel::NvmeHelper), 1u + 4096u);
    // The service's is its 10-byte header, the 48-byte descriptor and the same 4096 bytes.
    EXPECT_EQ(LongestReply(Channel::DiskService), 10u + 48u + 4096u);
}

// Every request's call, as the program and the disk service make it, reads back as that request,
// whatever position and Drive/Head register it carries.
TEST(DriverCallTranslation, EveryCallReadsBackAsItsRequest)
{
    // Every row, at every position and with both Drive/Head bytes, must build a call that
    // RequestOfCall reads back as that row's request.
    for (const RequestRow& row : RequestTable()) {
        for (int driveNumber = 0; driveNumber < kPositionCount; ++driveNumber) {
            for (const BYTE driveHead :
                 {DRIVE_HEAD_MASTER, BYTE{DRIVE_HEAD_MASTER | DRIVE_HEAD_SLAVE_BIT}}) {
                const DriverCall call = CallFor(row.request, driveNumber, driveHead);
                EXPECT_EQ(call.controlCode, row.controlCode);
                EXPECT_EQ(call.outputLength, row.outputLength);
                const auto read = RequestOfCall(call.controlCode,
                                                call.input.empty() ? nullptr : call.input.data(),
                                                static_cast<DWORD>(call.input.size()));
                ASSERT_TRUE(read) << row.command;
                EXPECT_EQ(read->request, row.request);
                // The position read back is checked only for ATA rows; for the other families only
                // the request is compared.
                if (row.family == Family::Ata) {
                    EXPECT_EQ(read->driveNumber, driveNumber);
                }
            }
        }
    }
}

// The driver kit's records: SENDCMDINPARAMS with the buffer size, the registers and the drive
// number; the registers byte for byte as the ATA standard gives the command.
TEST(DriverCallTranslation, AnAtaCommandsRecordIsTheStandardsRegisters)
{
    const struct {
        DiskRequest request;
        // 0x0007C084 is SMART_SEND_DRIVE_COMMAND, for commands without data, and 0x0007C088 is
        // SMART_RCV_DRIVE_DATA, for data reads.
        DWORD code;
        // The record's cBufferSize: 512 for a sector, 8 for the register requests, 0 where no data
        // moves.
        DWORD bufferSize;
        AtaRegisters registers;
    } commands[] = {
        {DiskRequest::EnableSmart, 0x0007C084, 0, {0xD8, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        {DiskRequest::Identify, 0x0007C088, 512, {0x00, 1, 1, 0x00, 0x00, 0xA0, 0xEC}},
        {DiskRequest::ReadSmartData, 0x0007C088, 512, {0xD0, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        {DiskRequest::ReadThresholds, 0x0007C088, 512, {0xD1, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        // The two register requests: the driver's output holds the drive's registers.
        {DiskRequest::SmartStatus, 0x0007C084, 8, {0xDA, 1, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        {DiskRequest::PowerMode, 0x0007C084, 8, {0x00, 0, 0, 0x00, 0x00, 0xA0, 0xE5}},
        // SMART READ LOG of log address 06h, one sector.
        {DiskRequest::ReadSelfTestLog, 0x0007C088, 512, {0xD5, 1, 0x06, 0x4F, 0xC2, 0xA0, 0xB0}},
        // EXECUTE OFF-LINE IMMEDIATE: the subcommand in LBA low, no sector count, no data.
        {DiskRequest::StartShortSelfTest, 0x0007C084, 0, {0xD4, 0, 1, 0x4F, 0xC2, 0xA0, 0xB0}},
        {DiskRequest::StartExtendedSelfTest, 0x0007C084, 0, {0xD4, 0, 2, 0x4F, 0xC2, 0xA0, 0xB0}},
        {DiskRequest::StartConveyanceSelfTest, 0x0007C084, 0, {0xD4, 0, 3, 0x4F, 0xC2, 0xA0, 0xB0}},
        {DiskRequest::AbortSelfTest, 0x0007C084, 0, {0xD4, 0, 127, 0x4F, 0xC2, 0xA0, 0xB0}},
    };
    for (const auto& c : commands) {
        // Position 2, so the record's bDriveNumber must come out as 2.
        const DriverCall call = CallFor(c.request, 2);
        EXPECT_EQ(call.controlCode, c.code);
        EXPECT_EQ(call.input, Record(c.bufferSize, c.registers, 2));
        // The slave bit of the 9x family's records changes nothing: the driver picks the device.
        AtaRegisters slave = c.registers;
        // 0xB0 is A0h with the slave bit, 10h, set.
        slave.device = 0xB0;
        // Read back at position 0 with that device byte, the call must still map to the same
        // request.
        EXPECT_EQ(RequestOf(c.code, Record(c.bufferSize, slave)), c.request);
        // Nor does a buffer larger than the data.
        EXPECT_EQ(RequestOf(c.code, Record(c.bufferSize + 512, c.registers)), c.request);
    }
}

// Each call below differs from a valid one in a single respect (control code, a register, the
// buffer size, the position, one field of an NVMe query or protocol command, or its length), and
// each must read back as no request.
TEST(DriverCallTranslation, RefusesEveryOtherCall)
{
    // Starts from CallFor's valid input for the request and overwrites the 4-byte field at the
    // offset given, so the case changes exactly that field.
    const auto nvmeQuery = [](DiskRequest request, std::size_t at, DWORD value) {
        std::vector<BYTE> bytes = CallFor(request, 0).input;
        std::memcpy(bytes.data() + at, &value, sizeof value);
        return bytes;
    };
    // A valid read-values record, reused under other control codes and cut one byte short.
    const auto values = Record(512, Smart(0xD0));
    const struct {
        const char* what;
        DWORD code;
        std::vector<BYTE> input;
    } refused[] = {
        {"enable as a data read", SMART_RCV_DRIVE_DATA, Record(0, Smart(0xD8))},
        {"identify as a non-data command", SMART_SEND_DRIVE_COMMAND,
         Record(512, {0, 1, 1, 0, 0, 0xA0, 0xEC})},
        {"SMART WRITE LOG", SMART_SEND_DRIVE_COMMAND, Record(0, Smart(0xD6))},
        {"off-line data collection (subcommand 0)", SMART_SEND_DRIVE_COMMAND,
         Record(0, {0xD4, 0, 0, 0x4F, 0xC2, 0xA0, 0xB0})},
        {"a captive short self-test (subcommand 129)", SMART_SEND_DRIVE_COMMAND,
         Record(0, {0xD4, 0, 129, 0x4F, 0xC2, 0xA0, 0xB0})},
        {"a selective self-test (subcommand 4)", SMART_SEND_DRIVE_COMMAND,
         Record(0, {0xD4, 0, 4, 0x4F, 0xC2, 0xA0, 0xB0})},
        {"the self-test start as a data read", SMART_RCV_DRIVE_DATA,
         Record(512, {0xD4, 0, 1, 0x4F, 0xC2, 0xA0, 0xB0})},
        {"SMART READ LOG of the summary error log (01h)", SMART_RCV_DRIVE_DATA,
         Record(512, {0xD5, 1, 0x01, 0x4F, 0xC2, 0xA0, 0xB0})},
        {"SMART READ LOG of two sectors", SMART_RCV_DRIVE_DATA,
         Record(1024, {0xD5, 2, 0x06, 0x4F, 0xC2, 0xA0, 0xB0})},
        {"SMART DISABLE OPERATIONS", SMART_SEND_DRIVE_COMMAND, Record(0, Smart(0xD9))},
        {"SMART without its signature", SMART_RCV_DRIVE_DATA,
         Record(512, {0xD0, 1, 1, 0x00, 0x00, 0xA0, 0xB0})},
        {"read values of two sectors", SMART_RCV_DRIVE_DATA,
         Record(512, {0xD0, 2, 1, 0x4F, 0xC2, 0xA0, 0xB0})},
        {"read values into no buffer", SMART_RCV_DRIVE_DATA, Record(0, Smart(0xD0))},
        {"read values at a fifth position", SMART_RCV_DRIVE_DATA, Record(512, Smart(0xD0), 4)},
        {"IDENTIFY PACKET DEVICE", SMART_RCV_DRIVE_DATA, Record(512, {0, 1, 1, 0, 0, 0xA0, 0xA1})},
        {"WRITE SECTORS", SMART_RCV_DRIVE_DATA, Record(512, {0, 1, 1, 0, 0, 0xA0, 0x30})},
        {"SECURITY ERASE UNIT", SMART_SEND_DRIVE_COMMAND, Record(0, {0, 1, 1, 0, 0, 0xA0, 0xF4})},
        {"DOWNLOAD MICROCODE", SMART_SEND_DRIVE_COMMAND, Record(0, {0x07, 1, 1, 0, 0, 0xA0, 0x92})},
        {"a record cut short", SMART_RCV_DRIVE_DATA,
         std::vector<BYTE>(values.begin(), values.end() - 1)},
        {"read values under another control code", 0x0007C08C, values},
        {"a storage query holding a command record", IOCTL_STORAGE_QUERY_PROPERTY, values},
        {"NVMe Identify of a namespace (CNS 0)", IOCTL_STORAGE_QUERY_PROPERTY,
         nvmeQuery(DiskRequest::NvmeIdentify, 16, 0)},
        {"NVMe error log (log identifier 1)", IOCTL_STORAGE_QUERY_PROPERTY,
         nvmeQuery(DiskRequest::NvmeHealthLog, 16, 1)},
        {"the device's property, not the adapter's", IOCTL_STORAGE_QUERY_PROPERTY,
         nvmeQuery(DiskRequest::NvmeHealthLog, 0, StorageDeviceProtocolSpecificProperty)},
        {"a log page beyond the data's room", IOCTL_STORAGE_QUERY_PROPERTY,
         nvmeQuery(DiskRequest::NvmeHealthLog, 28, 4096)},
        {"Device Self-test of namespace 1 only", IOCTL_STORAGE_PROTOCOL_COMMAND,
         nvmeQuery(DiskRequest::NvmeStartShortSelfTest, 80 + 4, 1)},
        {"Device Self-test code 3 (reserved)", IOCTL_STORAGE_PROTOCOL_COMMAND,
         nvmeQuery(DiskRequest::NvmeStartShortSelfTest, 80 + 40, 3)},
        {"Format NVM (80h) as a protocol command", IOCTL_STORAGE_PROTOCOL_COMMAND,
         nvmeQuery(DiskRequest::NvmeStartShortSelfTest, 80, 0x80)},
        {"Sanitize (84h) as a protocol command", IOCTL_STORAGE_PROTOCOL_COMMAND,
         nvmeQuery(DiskRequest::NvmeAbortSelfTest, 80, 0x84)},
        {"a self-test carrying data to the device", IOCTL_STORAGE_PROTOCOL_COMMAND,
         nvmeQuery(DiskRequest::NvmeStartShortSelfTest, 32, 512)},
        {"an I/O queue command, not an admin one", IOCTL_STORAGE_PROTOCOL_COMMAND,
         nvmeQuery(DiskRequest::NvmeStartShortSelfTest, 56, 2)},
        {"the self-test's command as a property query", IOCTL_STORAGE_QUERY_PROPERTY,
         CallFor(DiskRequest::NvmeStartShortSelfTest, 0).input},
        {"a protocol command cut short", IOCTL_STORAGE_PROTOCOL_COMMAND,
         [] {
             // A valid self-test command with its last byte removed, one short of the 144 bytes
             // the call must have.
             std::vector<BYTE> command = CallFor(DiskRequest::NvmeStartShortSelfTest, 0).input;
             command.pop_back();
             return command;
         }()},
        {"an NVMe query cut short", IOCTL_STORAGE_QUERY_PROPERTY,
         [] {
             std::vector<BYTE> query = CallFor(DiskRequest::NvmeHealthLog, 0).input;
             // One byte below NVME_QUERY_HEADER_LENGTH, so not even the query header is whole.
             query.resize(NVME_QUERY_HEADER_LENGTH - 1);
             return query;
         }()},
    };
    // Every case must be refused, with its description naming the one that was not.
    for (const auto& r : refused)
        EXPECT_EQ(RequestOf(r.code, r.input), std::nullopt) << r.what;
}

// The storage driver's protocol command for Device Self-test, byte for byte as its header and the
// NVMe submission entry lay it out: version 1, the header's 84 bytes (80 and a 4-byte aligned
// command array), protocol 3 (NVMe), the adapter-request flag, a 64-byte command, an admin
// command; then opcode 14h, every namespace, and the test's code in command dword 10.
TEST(DriverCallTranslation, ADeviceSelfTestIsTheStandardsSubmissionEntry)
{
    // Reads the 4-byte field at the offset in the machine's byte order, the order the driver's
    // structures are laid out in.
    const auto dword = [](const std::vector<BYTE>& bytes, std::size_t at) {
        DWORD value = 0;
        std::memcpy(&value, bytes.data() + at, sizeof value);
        return value;
    };
    const struct {
        DiskRequest request;
        DWORD code;
    } tests[] = {{DiskRequest::NvmeStartShortSelfTest, 1},
                 {DiskRequest::NvmeStartExtendedSelfTest, 2},
                 {DiskRequest::NvmeAbortSelfTest, 0xF}};
    for (const auto& t : tests) {
        const DriverCall call = CallFor(t.request, 0);
        // 0x002DD3C0 is the value of IOCTL_STORAGE_PROTOCOL_COMMAND.
        EXPECT_EQ(call.controlCode, 0x002DD3C0u);
        // The 80-byte header and the 64-byte submission entry, kWire's 80 + 64.
        ASSERT_EQ(call.input.size(), 144u);
        EXPECT_EQ(dword(call.input, 0), 1u);           // Version
        EXPECT_EQ(dword(call.input, 4), 84u);          // Length
        EXPECT_EQ(dword(call.input, 8), 3u);           // ProtocolType
        EXPECT_EQ(dword(call.input, 12), 0x80000000u); // Flags
        EXPECT_EQ(dword(call.input, 24), 64u);         // CommandLength
        EXPECT_EQ(dword(call.input, 32), 0u);          // DataToDeviceTransferLength
        EXPECT_EQ(dword(call.input, 36), 0u);          // DataFromDeviceTransferLength
        EXPECT_EQ(dword(call.input, 56), 1u);          // CommandSpecific: an admin command
        // The entry starts at byte 80, and its first byte is the opcode.
        EXPECT_EQ(call.input[80], 0x14);
        // The namespace field, entry dword 1; all ones names every namespace.
        EXPECT_EQ(dword(call.input, 84), 0xFFFFFFFFu);
        // Entry byte 40, command dword 10, holds the test's code: 1 short, 2 extended, 0xF abort.
        EXPECT_EQ(dword(call.input, 120), t.code);
        // Spot checks that bytes beside the set fields stay zero, from the rest of the opcode's
        // dword (81 to 83) to the entry's last byte (143).
        const BYTE others[] = {81, 82, 83, 88, 100, 124, 143};
        for (const BYTE at : others)
            EXPECT_EQ(call.input[at], 0) << int(at);
    }
}
