// The disk service's messages: every malformed request refused before any driver call, each
// valid one turned into the driver call the program would make itself, and replies that do not
// fit their request refused by the program.

#include "DiskServiceAnswers.h"
#include "Sectors.h"
#include "ServiceDiskBackend.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace platform::diskservice;

namespace {

constexpr DiskRequest kRequests[] = {DiskRequest::DriverVersion, DiskRequest::EnableSmart,
                                     DiskRequest::Identify, DiskRequest::ReadSmartData,
                                     DiskRequest::ReadThresholds};

platform::sim::DriveSet FourDrives()
{
    platform::sim::DriveSet drives;
    for (auto& position : drives.positions)
        position = test_support::Drive(test_support::IdentifySector({}), {}, {});
    return drives;
}

} // namespace

TEST(DiskServiceProtocol, RefusesMalformedRequestsWithoutADriverCall)
{
    const struct {
        const char* what;
        std::vector<std::uint8_t> message;
    } malformed[] = {
        {"empty", {}},
        {"short", {0}},
        {"oversized", {0, 2, 0}},
        {"a path", {'\\', '\\', '.', '\\', 'C', ':'}},
        {"position 4", {4, 2}},
        {"position 255", {255, 2}},
        {"request 0", {0, 0}},
        {"NVMe identify, not made yet", {0, 6}},
        {"NVMe health log, not made yet", {0, 7}},
        {"a command byte (IDENTIFY DEVICE)", {0, 0xEC}},
        {"a control code's low byte", {0, 0x88}},
    };
    for (const auto& m : malformed) {
        platform::sim::SimulatedDriver driver(FourDrives());
        PositionLocks locks;
        const ServiceReply reply = AnswerMessage(m.message, driver, locks);
        EXPECT_EQ(reply, Refusal()) << m.what;
        EXPECT_TRUE(driver.Requests().empty()) << m.what;
        EXPECT_EQ(EncodeReply(reply).size(), kReplyHeaderLength) << m.what;
    }
}

TEST(DiskServiceProtocol, EachRequestIsTheDriverCallOfItsPositionThatAsksForIt)
{
    for (int position = 0; position < kPositionCount; ++position) {
        for (const DiskRequest request : kRequests) {
            const ServiceRequest sent{position, request};
            const auto message = EncodeRequest(sent);
            ASSERT_EQ(ParseRequest(message), sent);

            const DriverCall call = DriverCallFor(sent);
            EXPECT_EQ(call.device, "\\\\.\\PhysicalDrive" + std::to_string(position));
            EXPECT_EQ(call.outputLength, OutputLength(request));
            // The program's side takes the call back for the same request.
            EXPECT_EQ(RequestForCall(call.controlCode,
                                     call.input.empty() ? nullptr : call.input.data(),
                                     static_cast<DWORD>(call.input.size())),
                      request);
            if (request == DiskRequest::DriverVersion) {
                EXPECT_TRUE(call.input.empty());
                continue;
            }
            SENDCMDINPARAMS in{};
            ASSERT_EQ(call.input.size(), SENDCMDIN_LENGTH);
            std::memcpy(&in, call.input.data(), SENDCMDIN_LENGTH);
            EXPECT_EQ(in.bDriveNumber, position);
            EXPECT_EQ(in.cBufferSize, request == DiskRequest::EnableSmart ? 0u : kSectorSize);
        }
    }
}

TEST(DiskServiceProtocol, TheProgramSendsNoCallThatIsNoRequest)
{
    const auto record = [](BYTE features, BYTE command) {
        SENDCMDINPARAMS in{};
        in.irDriveRegs = {features,          1,       1, SMART_CYL_LOW, SMART_CYL_HI,
                          DRIVE_HEAD_MASTER, command, 0};
        std::vector<BYTE> bytes(SENDCMDIN_LENGTH);
        std::memcpy(bytes.data(), &in, SENDCMDIN_LENGTH);
        return bytes;
    };
    const auto readValues = record(READ_ATTRIBUTES, SMART_CMD);
    const struct {
        const char* what;
        DWORD code;
        std::vector<BYTE> input;
    } others[] = {
        {"a storage query", 0x002D1400, readValues},
        {"SMART WRITE LOG", SMART_SEND_DRIVE_COMMAND, record(0xD6, SMART_CMD)},
        {"WRITE SECTORS", SMART_RCV_DRIVE_DATA, record(0, 0x30)},
        {"a record cut short", SMART_RCV_DRIVE_DATA,
         std::vector<BYTE>(readValues.begin(), readValues.end() - 1)},
    };
    for (const auto& other : others)
        EXPECT_EQ(
            RequestForCall(other.code, other.input.data(), static_cast<DWORD>(other.input.size())),
            std::nullopt)
            << other.what;
}

TEST(DiskServiceProtocol, RepliesCrossWhole)
{
    ServiceReply answered;
    answered.status = ReplyStatus::Answered;
    answered.succeeded = true;
    answered.bytesReturned = SENDCMDOUT_DATA_LENGTH;
    answered.output.assign(SENDCMDOUT_DATA_LENGTH, 0x5A);
    ServiceReply failed = answered;
    failed.succeeded = false;
    failed.error = 0x12345678;
    failed.bytesReturned = 0;
    ServiceReply busy;
    busy.status = ReplyStatus::PositionBusy;
    for (const ServiceReply& reply : {answered, failed, busy, Refusal()})
        EXPECT_EQ(ParseReply(EncodeReply(reply), DiskRequest::ReadSmartData), reply);
}

TEST(DiskServiceProtocol, RefusesRepliesThatDoNotFitTheRequest)
{
    ServiceReply answered;
    answered.status = ReplyStatus::Answered;
    answered.succeeded = true;
    answered.bytesReturned = SENDCMDOUT_DATA_LENGTH;
    answered.output.assign(SENDCMDOUT_DATA_LENGTH, 0);
    const std::vector<std::uint8_t> good = EncodeReply(answered);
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
