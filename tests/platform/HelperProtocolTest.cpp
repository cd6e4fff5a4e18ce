#include "HelperProtocol.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::ata;

namespace {

// Stands in for the drives; remembers whether a request got through.
class RecordingDevices final : public AtaDevices {
public:
    HelperStatus status = HelperStatus::Done;
    std::vector<HelperRequest> seen;

    HelperStatus Run(int position, AtaRequest request, Sector& sector) override
    {
        seen.push_back({position, request});
        sector.fill(0x5A);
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
    const struct {
        const char* what;
        std::vector<std::uint8_t> message;
    } malformed[] = {
        {"empty", {}},
        {"short", {0}},
        {"oversized", {0, 2, 0}},
        {"a path instead of a request", {'/', 'd', 'e', 'v', '/', 's', 'd', 'a'}},
        {"position 4", {4, 2}},
        {"position 255", {255, 2}},
        {"request 0", {0, 0}},
        {"request 5", {0, 5}},
        {"request 0xB0", {0, 0xB0}},
    };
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
    for (HelperStatus status :
         {HelperStatus::NoDevice, HelperStatus::NoPermission, HelperStatus::CommandFailed}) {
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
    const std::vector<std::uint8_t> failureWithData{4, 0, 0};
    EXPECT_FALSE(ParseReply(failureWithData, AtaRequest::Identify));
    const std::vector<std::uint8_t> failure{4};
    EXPECT_EQ(ParseReply(failure, AtaRequest::Identify)->status, HelperStatus::CommandFailed);
}
