#include "HelperProtocol.h"
#include "MalformedRequests.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::ata;

namespace {

// Stands in for the drives; remembers whether a request got through.
class RecordingDevices final : public AtaDevices {
public:
    HelperStatus status = HelperStatus::Done;
    ScsiCompletion kernelReport;
    std::vector<HelperRequest> seen;

    HelperStatus Run(int position, AtaRequest request, Sector& sector,
                     ScsiCompletion& report) override
    {
        seen.push_back({position, request});
        sector.fill(0x5A);
        report = kernelReport;
        return status;
    }
};

std::vector<std::uint8_t> Answer(std::vector<std::uint8_t> message, RecordingDevices& devices)
{
    return AnswerMessage(message, devices);
}

} // namespace

TEST(HelperProtocol, RefusesMalformedMessagesWithoutTouchingADevice)
{
    const auto malformed = testsupport::MalformedRequests({
        {"a path instead of a request", {'/', 'd', 'e', 'v', '/', 's', 'd', 'a'}},
        {"request 5", {0, 5}},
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
    const auto message = EncodeRequest({3, AtaRequest::ReadThresholds});
    const auto reply = Answer({message.begin(), message.end()}, devices);

    ASSERT_EQ(devices.seen.size(), 1u);
    EXPECT_EQ(devices.seen[0].position, 3);
    EXPECT_EQ(devices.seen[0].request, AtaRequest::ReadThresholds);
    ASSERT_EQ(reply.size(), 1u + 528u);
    EXPECT_EQ(reply[0], 0); // Done
    EXPECT_EQ(std::vector<std::uint8_t>(reply.begin() + 1, reply.begin() + 5),
              (std::vector<std::uint8_t>{0x00, 0x02, 0, 0})); // cBufferSize 512
    EXPECT_EQ(std::vector<std::uint8_t>(reply.begin() + 5, reply.begin() + 17),
              std::vector<std::uint8_t>(12, 0)); // DriverStatus
    EXPECT_EQ(reply[17], 0x5A);                  // the sector at byte 16
    EXPECT_EQ(reply.back(), 0x5A);

    const auto enable = EncodeRequest({0, AtaRequest::EnableSmart});
    EXPECT_EQ(Answer({enable.begin(), enable.end()}, devices), std::vector<std::uint8_t>(17, 0));
}

TEST(HelperProtocol, PassesOnAFailureWithoutData)
{
    for (HelperStatus status : {HelperStatus::NoDevice, HelperStatus::NoPermission}) {
        RecordingDevices devices;
        devices.status = status;
        const auto message = EncodeRequest({1, AtaRequest::Identify});
        EXPECT_EQ(Answer({message.begin(), message.end()}, devices),
                  std::vector<std::uint8_t>{static_cast<std::uint8_t>(status)});
    }
}

TEST(HelperProtocol, TheProgramAcceptsOnlyRepliesThatFitItsRequest)
{
    Sector sector{};
    sector[0] = 0x42;
    const auto identify = EncodeReply(HelperStatus::Done, AtaRequest::Identify, sector);
    const auto parsed = ParseReply(identify, AtaRequest::Identify);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->status, HelperStatus::Done);
    ASSERT_EQ(parsed->record.size(), 528u);
    EXPECT_EQ(parsed->record[16], 0x42);

    EXPECT_FALSE(ParseReply(identify, AtaRequest::EnableSmart)) << "a sector where none fits";
    EXPECT_FALSE(ParseReply(std::span(identify).first(100), AtaRequest::Identify)) << "cut short";
    EXPECT_FALSE(ParseReply({}, AtaRequest::Identify)) << "empty";
    const std::vector<std::uint8_t> unknownStatus{9};
    EXPECT_FALSE(ParseReply(unknownStatus, AtaRequest::Identify));
    const std::vector<std::uint8_t> noDeviceWithData{2, 0, 0};
    EXPECT_FALSE(ParseReply(noDeviceWithData, AtaRequest::Identify));
    const std::vector<std::uint8_t> noDevice{2};
    EXPECT_EQ(ParseReply(noDevice, AtaRequest::Identify)->status, HelperStatus::NoDevice);
}

TEST(HelperProtocol, AFailedCommandCarriesTheKernelsAnswerToTheProgram)
{
    RecordingDevices devices;
    devices.status = HelperStatus::CommandFailed;
    devices.kernelReport = {0x02, 0x0102, 0x0008, {0x72, 0x0B, 0x00, 0x00}, -12};
    const auto message = EncodeRequest({0, AtaRequest::Identify});
    const auto reply = Answer({message.begin(), message.end()}, devices);
    EXPECT_EQ(reply, (std::vector<std::uint8_t>{4, 0x02, 0x02, 0x01, 0x08, 0x00, 0xF4, 0xFF, 0xFF,
                                                0xFF, 0x72, 0x0B, 0x00, 0x00}));

    const auto parsed = ParseReply(reply, AtaRequest::Identify);
    ASSERT_TRUE(parsed);
    EXPECT_EQ(parsed->status, HelperStatus::CommandFailed);
    EXPECT_EQ(parsed->kernelReport.scsiStatus, 0x02);
    EXPECT_EQ(parsed->kernelReport.hostStatus, 0x0102);
    EXPECT_EQ(parsed->kernelReport.driverStatus, 0x0008);
    EXPECT_EQ(parsed->kernelReport.residual, -12);
    EXPECT_EQ(parsed->kernelReport.sense, (std::vector<std::uint8_t>{0x72, 0x0B, 0x00, 0x00}));

    // Sense beyond what the program accepts is cut, and a report that long is refused.
    devices.kernelReport.sense.assign(kMaxSenseLength + 10, 0x70);
    const auto longReply = Answer({message.begin(), message.end()}, devices);
    EXPECT_EQ(longReply.size(), 1 + kFailureHeaderLength + kMaxSenseLength);
    EXPECT_TRUE(ParseReply(longReply, AtaRequest::Identify));
    auto tooLong = longReply;
    tooLong.push_back(0);
    EXPECT_FALSE(ParseReply(tooLong, AtaRequest::Identify));
    const std::vector<std::uint8_t> bare{4};
    EXPECT_FALSE(ParseReply(bare, AtaRequest::Identify)) << "a failure without the report";
}
