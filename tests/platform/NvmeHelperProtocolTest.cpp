// The NVMe helper's messages and the two admin commands it builds: what it takes from the
// program, what reaches a drive, and what the program accepts back.

#include "NvmeHelperProtocol.h"
#include "NvmeAdminCommand.h"

#include <gtest/gtest.h>

#include <vector>

using namespace platform::nvme;

namespace {

// Fake drive access: it records each position and query it is asked for in `seen`, fills the whole
// buffer with 0x5A, sets controller status 0x0109 and returns whatever `status` holds. A message
// has reached a drive exactly when `seen` is not empty.
class RecordingDevices final : public NvmeDevices {
public:
    HelperStatus status = HelperStatus::Done;
    std::vector<NvmeHelperRequest> seen;

    HelperStatus Read(int position, NvmeQuery query, std::span<std::uint8_t> data,
                      std::uint16_t& controllerStatus) override
    {
        seen.push_back({position, query});
        // With a non-zero fill, a reply ending in 0x5A shows that its data came from this buffer
        // and not from zeros.
        std::fill(data.begin(), data.end(), 0x5A);
        // This is set on every call. The round-trip test expects 0x0109 back only with
        // CommandFailed and 0 with any other status, so it has to be dropped on the way back.
        controllerStatus = 0x0109;
        return status;
    }
};

} // namespace

TEST(NvmeHelperProtocol, OnlyAPositionAndOneOfTheTwoQueriesReachADrive)
{
    // A message is exactly two bytes, a position and a query byte. Positions 0 and 3 get through
    // and 4 and 255 are refused; of the query bytes tried, only 1 and 2 are accepted.
    const struct {
        std::vector<std::uint8_t> message;
        std::optional<NvmeQuery> reaches; // at the message's position
    } cases[] = {
        {{0, 1}, NvmeQuery::IdentifyController},
        {{3, 2}, NvmeQuery::HealthLog},
        {{}, {}},
        {{0}, {}},
        {{0, 1, 0}, {}},
        {{4, 1}, {}},
        {{255, 2}, {}},
        {{0, 0}, {}},
        {{0, 3}, {}},    // any other log or identify structure
        {{0, 0x06}, {}}, // an opcode is not a query
        {{'/', 'd', 'e', 'v'}, {}},
    };
    for (const auto& c : cases) {
        RecordingDevices devices;
        const auto reply = AnswerNvmeMessage(c.message, devices);
        if (!c.reaches) {
            // Every refusal, whether the message is too short, too long, out of range or a path,
            // is the single byte 1 and touches no drive.
            EXPECT_EQ(reply, std::vector<std::uint8_t>{1}) << "refused: " << c.message.size();
            EXPECT_TRUE(devices.seen.empty());
            continue;
        }
        ASSERT_EQ(devices.seen.size(), 1U);
        EXPECT_EQ(devices.seen[0].position, c.message[0]);
        EXPECT_EQ(devices.seen[0].query, *c.reaches);
        // An accepted reply is status byte 0 followed by exactly DataLength(query) bytes: 4096 for
        // IdentifyController and 512 for HealthLog, so 4097 or 513 in all.
        ASSERT_EQ(reply.size(), 1 + DataLength(*c.reaches));
        EXPECT_EQ(reply[0], 0);
        EXPECT_EQ(reply.back(), 0x5A);
    }
}

TEST(NvmeHelperProtocol, TheProgramReadsEveryAnswerAsTheHelperGaveIt)
{
    for (const NvmeQuery query : {NvmeQuery::IdentifyController, NvmeQuery::HealthLog}) {
        for (const HelperStatus status :
             {HelperStatus::Done, HelperStatus::NoDevice, HelperStatus::NoPermission,
              HelperStatus::CommandFailed}) {
            RecordingDevices devices;
            devices.status = status;
            // Full round trip: the program encodes a request for position 2, the helper answers it
            // through the fake, and the program parses the answer for the same query.
            const auto reply =
                ParseNvmeReply(AnswerNvmeMessage(EncodeNvmeRequest({2, query}), devices), query);
            ASSERT_TRUE(reply);
            EXPECT_EQ(reply->status, status);
            // Page data comes back only with Done, and the controller status only with
            // CommandFailed. For example, CommandFailed gives an empty page and 0x0109.
            EXPECT_EQ(reply->page.size(), status == HelperStatus::Done ? DataLength(query) : 0);
            EXPECT_EQ(reply->controllerStatus, status == HelperStatus::CommandFailed ? 0x0109 : 0);
        }
    }
}

TEST(NvmeHelperProtocol, RejectsRepliesThatDoNotFitTheQueryAskedFor)
{
    // These are well-formed Done replies for one query each. Each is rejected when parsed for the
    // other query, because its length does not match.
    const std::vector<std::uint8_t> identifyDone(1 + 4096, 0);
    const std::vector<std::uint8_t> logDone(1 + 512, 0);
    const struct {
        const char* what;
        std::vector<std::uint8_t> reply;
        NvmeQuery query;
    } rejected[] = {
        {"empty", {}, NvmeQuery::HealthLog},
        {"unknown status", {5}, NvmeQuery::HealthLog},
        {"identify data for the log", identifyDone, NvmeQuery::HealthLog},
        {"a log for the identify data", logDone, NvmeQuery::IdentifyController},
        {"a failure without the controller's status", {4, 9}, NvmeQuery::HealthLog},
        {"no permission with data", {3, 0}, NvmeQuery::HealthLog},
    };
    for (const auto& r : rejected)
        EXPECT_EQ(ParseNvmeReply(r.reply, r.query), std::nullopt) << r.what;
    // From 0x0109, the high byte 0x01 is shown as the type and the low byte 0x09 as the code.
    EXPECT_EQ(DescribeControllerStatus(0x0109), "status code type 1, status code 0x09");
}

// Checked against the command layout: opcode, namespace, the CNS or the log identifier with
// the number of dwords less one, and the buffer the answer lands in.
TEST(NvmeAdminCommand, BuildsIdentifyControllerAndTheHealthLogRead)
{
    const struct {
        NvmeQuery query;
        std::size_t length;
        std::uint8_t opcode;
        std::uint32_t namespaceId;
        std::uint32_t cdw10;
    } commands[] = {
        {NvmeQuery::IdentifyController, 4096, 0x06, 0, 1},         // CNS 1
        {NvmeQuery::HealthLog, 512, 0x02, 0xFFFFFFFF, 0x007F0002}, // 128 dwords of log 2
    };
    for (const auto& expected : commands) {
        std::vector<std::uint8_t> data(expected.length);
        const nvme_admin_cmd command = BuildAdminCommand(expected.query, data);
        EXPECT_EQ(command.opcode, expected.opcode);
        EXPECT_EQ(command.nsid, expected.namespaceId);
        EXPECT_EQ(command.cdw10, expected.cdw10);
        EXPECT_EQ(command.data_len, expected.length);
        // The command holds only the address of `data`, so that buffer must stay alive while the
        // command is used.
        EXPECT_EQ(command.addr, reinterpret_cast<std::uintptr_t>(data.data()));
        EXPECT_EQ(command.flags, 0);
        EXPECT_EQ(command.metadata_len, 0U);
        // Only cdw10 carries parameters; the OR of all the others must be zero.
        EXPECT_EQ(command.cdw11 | command.cdw12 | command.cdw13 | command.cdw14 | command.cdw15,
                  0U);
        EXPECT_EQ(command.timeout_ms, 15000U);
    }
}
