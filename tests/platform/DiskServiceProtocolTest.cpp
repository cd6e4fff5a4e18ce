// The disk service's messages: every malformed request refused before any driver call, each
// valid one turned into the driver call the program would make itself, and replies that do not
// fit their request refused by the program.

#include "DiskServiceAnswers.h"
#include "DriverCallTranslation.h"
#include "MalformedRequests.h"
#include "Sectors.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

using namespace platform::diskservice;
using platform::disk::Access;
using platform::disk::DriverCall;

namespace {

constexpr DiskRequest kRequests[] = {
    DiskRequest::DriverVersion, DiskRequest::EnableSmart,    DiskRequest::Identify,
    DiskRequest::ReadSmartData, DiskRequest::ReadThresholds, DiskRequest::NvmeIdentify,
    DiskRequest::NvmeHealthLog, DiskRequest::SmartStatus,    DiskRequest::PowerMode};

platform::sim::DriveSet FourDrives()
{
    platform::sim::DriveSet drives;
    for (auto& position : drives.positions)
        position = test_support::Drive(test_support::IdentifySector({}), {}, {});
    return drives;
}

// A call the driver answered with all of its `length` bytes of output, each `fill`.
ServiceReply Answered(std::size_t length, std::uint8_t fill)
{
    ServiceReply reply;
    reply.status = ReplyStatus::Answered;
    reply.succeeded = true;
    reply.bytesReturned = static_cast<DWORD>(length);
    reply.output.assign(length, fill);
    return reply;
}

// The storage driver's NVMe query for the request, as the driver kit documents it: the
// adapter's protocol-specific property, the data asked for right after the specific data, and
// a buffer with room for all of it.
void ExpectNvmeQuery(const DriverCall& call, DiskRequest request)
{
    const struct {
        DiskRequest request;
        DWORD dataType;
        DWORD requestValue; // the CNS, or the log identifier
        DWORD dataLength;
    } kQueries[] = {{DiskRequest::NvmeIdentify, 1, 1, 4096},
                    {DiskRequest::NvmeHealthLog, 2, 2, 512}};
    const auto* expected = std::find_if(std::begin(kQueries), std::end(kQueries),
                                        [&](const auto& q) { return q.request == request; });
    ASSERT_NE(expected, std::end(kQueries));
    EXPECT_EQ(call.controlCode, 0x002D1400u); // IOCTL_STORAGE_QUERY_PROPERTY
    EXPECT_EQ(call.input.size(), 48 + expected->dataLength);
    EXPECT_EQ(call.outputLength, 48 + expected->dataLength);
    ASSERT_GE(call.input.size(), 48u);
    STORAGE_PROPERTY_QUERY query{};
    STORAGE_PROTOCOL_SPECIFIC_DATA asked{};
    std::memcpy(&query, call.input.data(), 8);
    std::memcpy(&asked, call.input.data() + 8, sizeof asked);
    EXPECT_EQ(query.PropertyId, StorageAdapterProtocolSpecificProperty);
    EXPECT_EQ(query.QueryType, PropertyStandardQuery);
    EXPECT_EQ(asked.ProtocolType, ProtocolTypeNvme);
    EXPECT_EQ(asked.DataType, expected->dataType);
    EXPECT_EQ(asked.ProtocolDataRequestValue, expected->requestValue);
    EXPECT_EQ(asked.ProtocolDataRequestSubValue, 0u);
    EXPECT_EQ(asked.ProtocolDataOffset, sizeof asked);
    EXPECT_EQ(asked.ProtocolDataLength, expected->dataLength);
}

} // namespace

TEST(DiskServiceProtocol, RefusesMalformedRequestsWithoutADriverCall)
{
    const auto malformed = testsupport::MalformedRequests({
        {"a path", {'\\', '\\', '.', '\\', 'C', ':'}},
        {"request 19", {0, 19}},
        {"a command byte (IDENTIFY DEVICE)", {0, 0xEC}},
        {"a control code's low byte", {0, 0x88}},
    });
    for (const auto& m : malformed) {
        platform::sim::SimulatedDriver driver(FourDrives());
        PositionLocks locks;
        // Whatever the client may do.
        const ServiceReply reply = AnswerMessage(m.message, Access::ChangesDrive, driver, locks);
        EXPECT_EQ(reply, Refusal()) << m.what;
        EXPECT_TRUE(driver.Requests().empty()) << m.what;
        EXPECT_EQ(EncodeReply(reply).size(), kReplyHeaderLength) << m.what;
    }
}

TEST(DiskServiceProtocol, EachRequestIsTheDriverCallOfItsPositionThatAsksForIt)
{
    for (int position = 0; position < kPositionCount; ++position) {
        for (const DiskRequest request : kRequests) {
            const RequestAt sent{position, request};
            const auto message = platform::disk::EncodeRequest(kChannel, sent);
            ASSERT_EQ(platform::disk::ParseRequest(kChannel, message), sent);

            // The service's call: the position's disk, and the call the program would make.
            platform::sim::SimulatedDriver driver(FourDrives());
            PositionLocks locks;
            const ServiceReply reply = AnswerMessage(message, Access::Read, driver, locks);
            EXPECT_EQ(reply.output.size(), platform::disk::RowOf(request).outputLength);
            ASSERT_EQ(driver.Requests().size(), 3u);
            EXPECT_EQ(driver.Requests()[0].path, "\\\\.\\PhysicalDrive" + std::to_string(position));
            const platform::sim::DriverRequest& made = driver.Requests()[1];
            const DriverCall call = platform::disk::CallFor(request, position);
            EXPECT_EQ(made.controlCode, call.controlCode);
            EXPECT_EQ(made.input, call.input);
            EXPECT_EQ(made.outputLength, call.outputLength);
            if (request == DiskRequest::DriverVersion) {
                EXPECT_TRUE(call.input.empty());
                continue;
            }
            if (platform::disk::RowOf(request).family == platform::disk::Family::Nvme) {
                ExpectNvmeQuery(call, request);
                continue;
            }
            SENDCMDINPARAMS in{};
            ASSERT_EQ(call.input.size(), SENDCMDIN_LENGTH);
            std::memcpy(&in, call.input.data(), SENDCMDIN_LENGTH);
            EXPECT_EQ(in.bDriveNumber, position);
            // No data, the drive's 8 output registers, or a sector.
            const DWORD expectedBuffer =
                request == DiskRequest::EnableSmart ? 0u
                : request == DiskRequest::SmartStatus || request == DiskRequest::PowerMode
                    ? 8u
                    : kSectorSize;
            EXPECT_EQ(in.cBufferSize, expectedBuffer);
        }
    }
}

// Every message of two bytes but the 44 reads and the 28 starts and aborts is refused before a
// driver call: reads are requests 1 to 10 and 15, starts and aborts 11 to 14 and 16 to 18, at the
// four positions. A client not granted the right to change a drive is told that it needs it for
// a start or an abort, and no call is made for it either.
TEST(DiskServiceProtocol, RefusesEveryTwoByteMessageButTheRequests)
{
    for (const Access granted : {Access::Read, Access::ChangesDrive}) {
        platform::sim::SimulatedDriver driver(FourDrives());
        PositionLocks locks;
        int answered = 0;
        for (unsigned position = 0; position < 256; ++position) {
            for (unsigned number = 0; number < 256; ++number) {
                const std::uint8_t message[] = {static_cast<std::uint8_t>(position),
                                                static_cast<std::uint8_t>(number)};
                const bool read = (number >= 1 && number <= 10) || number == 15;
                const bool change =
                    (number >= 11 && number <= 14) || (number >= 16 && number <= 18);
                const bool made =
                    position < 4 && (read || (change && granted == Access::ChangesDrive));
                const ReplyStatus expected = made                     ? ReplyStatus::Answered
                                             : position < 4 && change ? ReplyStatus::NeedsRights
                                                                      : ReplyStatus::Refused;
                driver.ClearRequests();
                const ServiceReply reply = AnswerMessage(message, granted, driver, locks);
                EXPECT_EQ(reply.status, expected) << position << " " << number;
                EXPECT_EQ(driver.Requests().empty(), !made) << position << " " << number;
                answered += made ? 1 : 0;
            }
        }
        EXPECT_EQ(answered, granted == Access::ChangesDrive ? 72 : 44);
    }
}

// A start or an abort from a client granted the right is the driver call that asks for it, on
// the position's disk opened for writing as the control codes' access requires: SMART EXECUTE
// OFF-LINE IMMEDIATE (B0h, D4h, 4Fh/C2h, the subcommand in LBA low) for ATA, the storage driver's
// protocol command carrying Device Self-test (14h, every namespace, the code in CDW10) for NVMe.
TEST(DiskServiceProtocol, AGrantedStartIsItsDriverCall)
{
    const struct {
        DiskRequest request;
        DWORD controlCode;
        std::uint32_t code; // LBA low, or CDW10
    } kStarts[] = {
        {DiskRequest::StartShortSelfTest, 0x0007C084, 1},
        {DiskRequest::StartExtendedSelfTest, 0x0007C084, 2},
        {DiskRequest::StartConveyanceSelfTest, 0x0007C084, 3},
        {DiskRequest::AbortSelfTest, 0x0007C084, 127},
        {DiskRequest::NvmeStartShortSelfTest, 0x002DD3C0, 1},
        {DiskRequest::NvmeStartExtendedSelfTest, 0x002DD3C0, 2},
        {DiskRequest::NvmeAbortSelfTest, 0x002DD3C0, 0xF},
    };
    for (const auto& start : kStarts) {
        const auto message = platform::disk::EncodeRequest(kChannel, {2, start.request});
        platform::sim::SimulatedDriver driver(FourDrives());
        PositionLocks locks;
        const ServiceReply reply = AnswerMessage(message, Access::ChangesDrive, driver, locks);
        EXPECT_EQ(reply.status, ReplyStatus::Answered);
        ASSERT_EQ(driver.Requests().size(), 3u);
        EXPECT_EQ(driver.Requests()[0].path, "\\\\.\\PhysicalDrive2");
        EXPECT_EQ(driver.Requests()[0].access, GENERIC_READ | GENERIC_WRITE);
        const platform::sim::DriverRequest& made = driver.Requests()[1];
        EXPECT_EQ(made.controlCode, start.controlCode);
        const std::vector<std::uint8_t>& in = made.input;
        if (start.controlCode == 0x0007C084) {
            ASSERT_EQ(in.size(), 32u);
            const std::vector<std::uint8_t> registers(in.begin() + 4, in.begin() + 11);
            EXPECT_EQ(registers,
                      (std::vector<std::uint8_t>{0xD4, 0, static_cast<std::uint8_t>(start.code),
                                                 0x4F, 0xC2, 0xA0, 0xB0}));
            EXPECT_EQ(in[12], 2) << "the drive number";
            continue;
        }
        ASSERT_EQ(in.size(), 144u);
        const auto dword = [&in](std::size_t at) {
            return static_cast<std::uint32_t>(in[at] | in[at + 1] << 8 | in[at + 2] << 16 |
                                              in[at + 3] << 24);
        };
        EXPECT_EQ(in[80], 0x14);
        EXPECT_EQ(dword(80 + 4), 0xFFFFFFFFu);
        EXPECT_EQ(dword(80 + 40), start.code);
    }
}

TEST(DiskServiceProtocol, RepliesCrossWhole)
{
    const ServiceReply answered = Answered(SENDCMDOUT_DATA_LENGTH, 0x5A);
    ServiceReply failed = answered;
    failed.succeeded = false;
    failed.error = 0x12345678;
    failed.bytesReturned = 0;
    ServiceReply busy;
    busy.status = ReplyStatus::PositionBusy;
    for (const ServiceReply& reply : {answered, failed, busy, Refusal(), NeedsRights()})
        EXPECT_EQ(ParseReply(EncodeReply(reply), DiskRequest::ReadSmartData), reply);
}

TEST(DiskServiceProtocol, AnNvmeAnswerFitsOnlyItsOwnQuery)
{
    const auto answer = [](DiskRequest request) {
        return EncodeReply(Answered(platform::disk::RowOf(request).outputLength, 0xA5));
    };
    const auto identify = answer(DiskRequest::NvmeIdentify);
    const auto healthLog = answer(DiskRequest::NvmeHealthLog);
    // The identify answer is the longest message the service sends.
    EXPECT_EQ(identify.size(), kMaxReplyLength);
    EXPECT_TRUE(ParseReply(identify, DiskRequest::NvmeIdentify));
    EXPECT_TRUE(ParseReply(healthLog, DiskRequest::NvmeHealthLog));
    EXPECT_FALSE(ParseReply(identify, DiskRequest::NvmeHealthLog));
    EXPECT_FALSE(ParseReply(healthLog, DiskRequest::NvmeIdentify));
    EXPECT_FALSE(ParseReply(healthLog, DiskRequest::ReadSmartData));
}

TEST(DiskServiceProtocol, RefusesRepliesThatDoNotFitTheRequest)
{
    const std::vector<std::uint8_t> good = EncodeReply(Answered(SENDCMDOUT_DATA_LENGTH, 0));
    const auto changed = [&good](std::size_t at, std::uint8_t value) {
        auto bytes = good;
        bytes[at] = value;
        return bytes;
    };
    const struct {
        const char* what;
        std::vector<std::uint8_t> message;
    } malformed[] = {
        {"empty", {}},
        {"a header cut short", {good.begin(), good.begin() + kReplyHeaderLength - 1}},
        {"no sector", {good.begin(), good.begin() + kReplyHeaderLength}},
        {"a sector cut short", {good.begin(), good.end() - 1}},
        {"a byte too many",
         [&] {
             auto b = good;
             b.push_back(0);
             return b;
         }()},
        {"an unknown status", changed(0, 3)},
        {"success neither 0 nor 1", changed(1, 2)},
        {"more bytes returned than sent", changed(7, 3)},
        {"a refusal with output", changed(0, 1)},
        {"a refusal that succeeded", {1, 1, 0, 0, 0, 0, 0, 0, 0, 0}},
    };
    for (const auto& m : malformed)
        EXPECT_EQ(ParseReply(m.message, DiskRequest::ReadSmartData), std::nullopt) << m.what;
}
