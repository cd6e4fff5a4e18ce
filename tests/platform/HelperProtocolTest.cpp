// The disk helpers' messages: what each helper takes from the program, what reaches a drive,
// and what the program accepts back.

#include "HelperProtocol.h"
#include "AtaSense.h"
#include "MalformedRequests.h"
#include "NvmeAdminCommand.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::ata;
using platform::disk::Channel;
using platform::disk::DiskRequest;
using platform::disk::RequestAt;

namespace {

// Stands in for the drives; remembers whether a request got through, and at which positions
// the caller's rights were asked for.
class RecordingDevices final : public HelperDevices {
public:
    // The status Run returns, and the bytes it hands back as the failure report.
    HelperStatus status = HelperStatus::Done;
    std::vector<std::uint8_t> report;
    // Every request that reached Run, so a test can prove that nothing got through.
    std::vector<RequestAt> seen;
    // Read by default, so a request that changes the drive is refused unless a test grants
    // ChangesDrive.
    platform::disk::Access access = platform::disk::Access::Read;
    // Every position whose rights were asked for, in the order asked.
    std::vector<int> accessAskedAt;

    platform::disk::Access AccessAt(int position) override
    {
        accessAskedAt.push_back(position);
        return access;
    }

    HelperStatus Run(const RequestAt& request, std::span<std::uint8_t> data,
                     std::vector<std::uint8_t>& failure) override
    {
        seen.push_back(request);
        // The 0x5A fill tells bytes written by Run apart from the zeros of the reply's framing.
        std::fill(data.begin(), data.end(), 0x5A);
        failure = report;
        return status;
    }
};

std::vector<std::uint8_t> Answer(std::vector<std::uint8_t> message, RecordingDevices& devices,
                                 Channel channel = Channel::AtaHelper)
{
    return AnswerMessage(channel, message, devices);
}

// EncodeRequest's result is copied into a vector so it can be passed to Answer or changed by a
// test.
std::vector<std::uint8_t> Message(Channel channel, const RequestAt& request)
{
    const auto message = platform::disk::EncodeRequest(channel, request);
    return {message.begin(), message.end()};
}

} // namespace

TEST(HelperProtocol, RefusesMalformedMessagesWithoutTouchingADevice)
{
    // Each entry is refused with the single byte 1, and Run is never reached; request numbers 12
    // and 0xB0 are not requests on the ATA channel.
    const auto malformed = testsupport::MalformedRequests({
        {"a path instead of a request", {'/', 'd', 'e', 'v', '/', 's', 'd', 'a'}},
        {"request 12", {0, 12}},
        {"request 0xB0", {0, 0xB0}},
    });
    for (const auto& m : malformed) {
        RecordingDevices devices;
        EXPECT_EQ(Answer(m.message, devices), std::vector<std::uint8_t>{1}) << m.what;
        EXPECT_TRUE(devices.seen.empty()) << m.what;
    }
}

TEST(HelperProtocol, AnswersARequestWithTheDriversOutputRecord)
{
    RecordingDevices devices;
    const auto reply =
        Answer(Message(Channel::AtaHelper, {3, DiskRequest::ReadThresholds}), devices);

    ASSERT_EQ(devices.seen.size(), 1u);
    EXPECT_EQ(devices.seen[0].position, 3);
    EXPECT_EQ(devices.seen[0].request, DiskRequest::ReadThresholds);
    // The reply is the status byte plus a 528-byte record: 4 bytes of little-endian cBufferSize
    // (512 is 0x00 0x02 0 0), 12 zero bytes of DriverStatus, then the 512-byte sector starting at
    // reply[17].
    ASSERT_EQ(reply.size(), 1u + 528u);
    EXPECT_EQ(reply[0], 0); // Done
    EXPECT_EQ(std::vector<std::uint8_t>(reply.begin() + 1, reply.begin() + 5),
              (std::vector<std::uint8_t>{0x00, 0x02, 0, 0})); // cBufferSize 512
    EXPECT_EQ(std::vector<std::uint8_t>(reply.begin() + 5, reply.begin() + 17),
              std::vector<std::uint8_t>(12, 0)); // DriverStatus
    EXPECT_EQ(reply[17], 0x5A);                  // the sector at byte 16
    EXPECT_EQ(reply.back(), 0x5A);

    // Enabling SMART reads no sector, so the reply is the Done byte and a 16-byte header whose
    // cBufferSize is zero.
    EXPECT_EQ(Answer(Message(Channel::AtaHelper, {0, DiskRequest::EnableSmart}), devices),
              std::vector<std::uint8_t>(17, 0));
}

TEST(HelperProtocol, PassesOnAFailureWithoutData)
{
    // A failure without data is answered with just its status byte, for example 2 for NoDevice.
    for (HelperStatus status : {HelperStatus::NoDevice, HelperStatus::NoPermission}) {
        RecordingDevices devices;
        devices.status = status;
        EXPECT_EQ(Answer(Message(Channel::AtaHelper, {1, DiskRequest::Identify}), devices),
                  std::vector<std::uint8_t>{static_cast<std::uint8_t>(status)});
    }
}

TEST(HelperProtocol, TheProgramAcceptsOnlyRepliesThatFitItsRequest)
{
    RecordingDevices devices;
    const auto identify = Answer(Message(Channel::AtaHelper, {0, DiskRequest::Identify}), devices);
    const auto parsed = ParseHelperReply(Channel::AtaHelper, DiskRequest::Identify, identify);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->status, HelperStatus::Done);
    ASSERT_EQ(parsed->answer.size(), 528u);
    EXPECT_EQ(parsed->answer[16], 0x5A);

    const auto parse = [](std::span<const std::uint8_t> reply, DiskRequest request) {
        return ParseHelperReply(Channel::AtaHelper, request, reply);
    };
    // The 529-byte identify reply is rejected for EnableSmart, which expects 17 bytes; a reply cut
    // to 100 bytes and an empty reply are rejected too.
    EXPECT_FALSE(parse(identify, DiskRequest::EnableSmart)) << "a sector where none fits";
    EXPECT_FALSE(parse(std::span(identify).first(100), DiskRequest::Identify)) << "cut short";
    EXPECT_FALSE(parse({}, DiskRequest::Identify)) << "empty";
    const std::vector<std::uint8_t> unknownStatus{9};
    EXPECT_FALSE(parse(unknownStatus, DiskRequest::Identify));
    // Status 2 followed by data is rejected, while the bare byte 2 is accepted as NoDevice.
    const std::vector<std::uint8_t> noDeviceWithData{2, 0, 0};
    EXPECT_FALSE(parse(noDeviceWithData, DiskRequest::Identify));
    const std::vector<std::uint8_t> noDevice{2};
    EXPECT_EQ(parse(noDevice, DiskRequest::Identify)->status, HelperStatus::NoDevice);
}

TEST(HelperProtocol, AFailedCommandCarriesTheKernelsAnswerToTheProgram)
{
    RecordingDevices devices;
    devices.status = HelperStatus::CommandFailed;
    devices.report = EncodeKernelReport({0x02, 0x0102, 0x0008, {0x72, 0x0B, 0x00, 0x00}, -12});
    const auto message = Message(Channel::AtaHelper, {0, DiskRequest::Identify});
    const auto reply = Answer(message, devices);
    // Status 4, then the report: scsiStatus 0x02, hostStatus 0x0102 as 02 01, driverStatus 0x0008
    // as 08 00, residual -12 as the little-endian 32-bit F4 FF FF FF, then the four sense bytes.
    EXPECT_EQ(reply, (std::vector<std::uint8_t>{4, 0x02, 0x02, 0x01, 0x08, 0x00, 0xF4, 0xFF, 0xFF,
                                                0xFF, 0x72, 0x0B, 0x00, 0x00}));

    const auto parsed = ParseHelperReply(Channel::AtaHelper, DiskRequest::Identify, reply);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->status, HelperStatus::CommandFailed);
    const auto report = ParseKernelReport(parsed->report);
    ASSERT_TRUE(report);
    EXPECT_EQ(report->scsiStatus, 0x02);
    EXPECT_EQ(report->hostStatus, 0x0102);
    EXPECT_EQ(report->driverStatus, 0x0008);
    EXPECT_EQ(report->residual, -12);
    EXPECT_EQ(report->sense, (std::vector<std::uint8_t>{0x72, 0x0B, 0x00, 0x00}));

    // Sense beyond what the program accepts is cut, and a report that long is refused.
    ScsiCompletion longSense;
    // Ten bytes more sense than allowed: the encoder cuts it to kMaxSenseLength, so the reply is
    // exactly the largest length the parser accepts.
    longSense.sense.assign(kMaxSenseLength + 10, 0x70);
    devices.report = EncodeKernelReport(longSense);
    const auto longReply = Answer(message, devices);
    EXPECT_EQ(longReply.size(), 1 + kKernelReportHeaderLength + kMaxSenseLength);
    EXPECT_TRUE(ParseHelperReply(Channel::AtaHelper, DiskRequest::Identify, longReply));
    auto tooLong = longReply;
    // One more byte than the longest report is rejected.
    tooLong.push_back(0);
    EXPECT_FALSE(ParseHelperReply(Channel::AtaHelper, DiskRequest::Identify, tooLong));
    // A CommandFailed status with no report after it is refused.
    const std::vector<std::uint8_t> bare{4};
    EXPECT_FALSE(ParseHelperReply(Channel::AtaHelper, DiskRequest::Identify, bare))
        << "a failure without the report";
}

// A start or abort reaches the drive only when the caller holds the right to change the drive
// at the position asked for; anyone else is told so, and a read never asks.
TEST(HelperProtocol, AChangeReachesTheDriveOnlyForACallerGrantedIt)
{
    using platform::disk::Access;
    // Each message is the position followed by the channel's wire number for the request; the ATA
    // channel uses 8 to 11 and the NVMe channel 4 to 6.
    const struct {
        Channel channel;
        std::vector<std::uint8_t> message;
        DiskRequest request;
    } changes[] = {
        {Channel::AtaHelper, {2, 8}, DiskRequest::StartShortSelfTest},
        {Channel::AtaHelper, {2, 9}, DiskRequest::StartExtendedSelfTest},
        {Channel::AtaHelper, {2, 10}, DiskRequest::StartConveyanceSelfTest},
        {Channel::AtaHelper, {2, 11}, DiskRequest::AbortSelfTest},
        {Channel::NvmeHelper, {2, 4}, DiskRequest::NvmeStartShortSelfTest},
        {Channel::NvmeHelper, {2, 5}, DiskRequest::NvmeStartExtendedSelfTest},
        {Channel::NvmeHelper, {2, 6}, DiskRequest::NvmeAbortSelfTest},
    };
    for (const auto& c : changes) {
        RecordingDevices reader;
        // The reader holds only Read access, so the reply is the single byte 5 and Run is never
        // reached.
        EXPECT_EQ(Answer(c.message, reader, c.channel), std::vector<std::uint8_t>{5})
            << "not granted: " << int(c.message[1]);
        EXPECT_TRUE(reader.seen.empty());
        // Rights are asked for exactly once, and at the position named in the message.
        EXPECT_EQ(reader.accessAskedAt, std::vector<int>{2});
        const auto refusal = ParseHelperReply(c.channel, c.request, std::vector<std::uint8_t>{5});
        ASSERT_TRUE(refusal);
        // The program reads the byte 5 as NeedsRights.
        EXPECT_EQ(refusal->status, HelperStatus::NeedsRights);

        RecordingDevices owner;
        // Granting ChangesDrive lets the same message through unchanged.
        owner.access = Access::ChangesDrive;
        const auto reply = Answer(c.message, owner, c.channel);
        ASSERT_EQ(owner.seen.size(), 1U) << int(c.message[1]);
        EXPECT_EQ(owner.seen[0], (RequestAt{2, c.request}));
        const auto done = ParseHelperReply(c.channel, c.request, reply);
        ASSERT_TRUE(done);
        EXPECT_EQ(done->status, HelperStatus::Done);
    }

    // Reads need no grant; a malformed message is refused before anyone's rights are asked.
    for (const auto& [channel, message] :
         {std::pair{Channel::AtaHelper, std::vector<std::uint8_t>{0, 7}},
          std::pair{Channel::NvmeHelper, std::vector<std::uint8_t>{0, 3}},
          std::pair{Channel::AtaHelper, std::vector<std::uint8_t>{4, 8}},
          std::pair{Channel::NvmeHelper, std::vector<std::uint8_t>{2, 4, 0}}}) {
        // {0,7} and {0,3} are reads and need no grant; position 4 and the three-byte message are
        // malformed and are refused before AccessAt is asked.
        RecordingDevices reader;
        Answer(message, reader, channel);
        EXPECT_TRUE(reader.accessAskedAt.empty()) << int(message[1]);
    }
}

// The NVMe helper's channel: the same frame, its own requests and numbers.
TEST(NvmeHelperProtocol, OnlyAPositionAndOneOfItsReadsReachADrive)
{
    const struct {
        std::vector<std::uint8_t> message;
        // The request that should reach Run at the message's position, or none when the message is
        // refused.
        std::optional<DiskRequest> reaches; // at the message's position
    } cases[] = {
        {{0, 1}, DiskRequest::NvmeIdentify},
        {{3, 2}, DiskRequest::NvmeHealthLog},
        {{1, 3}, DiskRequest::NvmeSelfTestLog},
        {{}, {}},
        {{0}, {}},
        {{0, 1, 0}, {}},
        {{4, 1}, {}},
        {{255, 2}, {}},
        {{0, 0}, {}},
        {{0, 7}, {}},    // any other log or identify structure
        {{0, 0x14}, {}}, // an opcode (Device Self-test) is no request
        {{'/', 'd', 'e', 'v'}, {}},
    };
    for (const auto& c : cases) {
        RecordingDevices devices;
        const auto reply = Answer(c.message, devices, Channel::NvmeHelper);
        if (!c.reaches) {
            // A refusal is the single byte 1; only the message's size is printed, since its bytes
            // may not be printable.
            EXPECT_EQ(reply, std::vector<std::uint8_t>{1}) << "refused: " << c.message.size();
            EXPECT_TRUE(devices.seen.empty());
            continue;
        }
        ASSERT_EQ(devices.seen.size(), 1U);
        EXPECT_EQ(devices.seen[0].position, c.message[0]);
        EXPECT_EQ(devices.seen[0].request, *c.reaches);
        // The reply carries the status byte and the request's full data length: 4096 bytes for
        // identify, 512 for the health log and 564 for the self-test log.
        ASSERT_EQ(reply.size(), 1 + platform::disk::RowOf(*c.reaches).dataLength);
        EXPECT_EQ(reply[0], 0);
        EXPECT_EQ(reply.back(), 0x5A);
    }
}

TEST(NvmeHelperProtocol, TheProgramReadsEveryAnswerAsTheHelperGaveIt)
{
    for (const DiskRequest request : {DiskRequest::NvmeIdentify, DiskRequest::NvmeHealthLog}) {
        for (const HelperStatus status :
             {HelperStatus::Done, HelperStatus::NoDevice, HelperStatus::NoPermission,
              HelperStatus::CommandFailed}) {
            RecordingDevices devices;
            devices.status = status;
            devices.report = platform::nvme::EncodeControllerStatus(0x0109);
            // Each status round-trips: data arrives only with Done, and the controller status
            // 0x0109 arrives only with CommandFailed.
            const auto reply = ParseHelperReply(
                Channel::NvmeHelper, request,
                Answer(Message(Channel::NvmeHelper, {2, request}), devices, Channel::NvmeHelper));
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, status);
            EXPECT_EQ(reply->answer.size(),
                      status == HelperStatus::Done ? platform::disk::RowOf(request).dataLength : 0);
            EXPECT_EQ(platform::nvme::ParseControllerStatus(reply->report),
                      status == HelperStatus::CommandFailed ? std::optional<std::uint16_t>(0x0109)
                                                            : std::nullopt);
        }
    }
}

TEST(NvmeHelperProtocol, RejectsRepliesThatDoNotFitTheQueryAskedFor)
{
    const std::vector<std::uint8_t> identifyDone(1 + 4096, 0);
    const std::vector<std::uint8_t> logDone(1 + 512, 0);
    const struct {
        const char* what;
        std::vector<std::uint8_t> reply;
        DiskRequest request;
    } rejected[] = {
        {"empty", {}, DiskRequest::NvmeHealthLog},
        {"unknown status", {6}, DiskRequest::NvmeHealthLog},
        {"identify data for the log", identifyDone, DiskRequest::NvmeHealthLog},
        {"a log for the identify data", logDone, DiskRequest::NvmeIdentify},
        {"a failure without the controller's status", {4, 9}, DiskRequest::NvmeHealthLog},
        {"no permission with data", {3, 0}, DiskRequest::NvmeHealthLog},
    };
    for (const auto& r : rejected)
        EXPECT_FALSE(ParseHelperReply(Channel::NvmeHelper, r.request, r.reply)) << r.what;
    // 0x0109 splits into its low byte, code 0x09, and the bits above it, type 1.
    EXPECT_EQ(platform::nvme::DescribeControllerStatus(0x0109),
              "status code type 1, status code 0x09");
}

// Checked against the command layout: opcode, namespace, the CNS or the log identifier with
// the number of dwords less one, or the self-test code, and the buffer the answer lands in.
TEST(NvmeAdminCommand, BuildsIdentifyTheLogReadsAndTheDeviceSelfTests)
{
    const struct {
        DiskRequest request;
        std::size_t length;
        std::uint8_t opcode;
        std::uint32_t namespaceId;
        std::uint32_t cdw10;
    } commands[] = {
        {DiskRequest::NvmeIdentify, 4096, 0x06, 0, 1},                     // CNS 1
        {DiskRequest::NvmeHealthLog, 512, 0x02, 0xFFFFFFFF, 0x007F0002},   // 128 dwords of log 2
        {DiskRequest::NvmeSelfTestLog, 564, 0x02, 0xFFFFFFFF, 0x008C0006}, // 141 dwords of log 6
        // Device Self-test of every namespace: code 1 short, 2 extended, Fh abort; no data.
        {DiskRequest::NvmeStartShortSelfTest, 0, 0x14, 0xFFFFFFFF, 0x1},
        {DiskRequest::NvmeStartExtendedSelfTest, 0, 0x14, 0xFFFFFFFF, 0x2},
        {DiskRequest::NvmeAbortSelfTest, 0, 0x14, 0xFFFFFFFF, 0xF},
    };
    for (const auto& expected : commands) {
        // The buffer's address goes into the command, so addr is compared with it; with no data,
        // the address must be zero.
        std::vector<std::uint8_t> data(expected.length);
        const nvme_admin_cmd command = platform::nvme::BuildAdminCommand(expected.request, data);
        EXPECT_EQ(command.opcode, expected.opcode);
        EXPECT_EQ(command.nsid, expected.namespaceId);
        EXPECT_EQ(command.cdw10, expected.cdw10);
        EXPECT_EQ(command.data_len, expected.length);
        EXPECT_EQ(command.addr,
                  expected.length == 0 ? 0 : reinterpret_cast<std::uintptr_t>(data.data()));
        EXPECT_EQ(command.flags, 0);
        EXPECT_EQ(command.metadata_len, 0U);
        EXPECT_EQ(command.cdw11 | command.cdw12 | command.cdw13 | command.cdw14 | command.cdw15,
                  0U);
        // Every command carries a fixed 15000 ms timeout, and cdw11 to cdw15, flags and metadata
        // are all zero.
        EXPECT_EQ(command.timeout_ms, 15000U);
    }
}
