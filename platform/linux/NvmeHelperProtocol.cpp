/*
 * Encodes and parses the NVMe helper's two messages for both sides: the program encodes a request
 * and parses the reply, while the helper's AnswerNvmeMessage parses the request, reads through an
 * NvmeDevices and encodes the reply. Both parsers reject any message whose length is not exactly
 * what its kind and query call for.
 */
#include "NvmeHelperProtocol.h"

#include <cstdio>

namespace platform::nvme {

std::string_view CommandName(NvmeQuery query)
{
    // The name a failed read is recorded under.
    return query == NvmeQuery::IdentifyController ? "IDENTIFY CONTROLLER"
                                                  : "GET LOG PAGE (SMART / HEALTH)";
}

std::string DescribeControllerStatus(std::uint16_t status)
{
    char text[48];
    // 0x0102 reads as "status code type 1, status code 0x02"; bits above 10 are dropped by the
    // mask.
    std::snprintf(text, sizeof text, "status code type %u, status code 0x%02X",
                  static_cast<unsigned>(status >> 8 & 7), static_cast<unsigned>(status & 0xFF));
    return text;
}

std::array<std::uint8_t, ata::kRequestLength> EncodeNvmeRequest(const NvmeHelperRequest& request)
{
    // Two bytes; position and query are each cut to one byte.
    return {static_cast<std::uint8_t>(request.position), static_cast<std::uint8_t>(request.query)};
}

std::optional<NvmeHelperRequest> ParseNvmeRequest(std::span<const std::uint8_t> message)
{
    // The position must fall below kPositionCount, so a negative value cannot pass.
    if (message.size() != ata::kRequestLength || message[0] >= kPositionCount)
        return std::nullopt;
    const auto query = static_cast<NvmeQuery>(message[1]);
    // The cast accepts any byte, so the value is checked against both known queries.
    if (query != NvmeQuery::IdentifyController && query != NvmeQuery::HealthLog)
        return std::nullopt;
    return NvmeHelperRequest{message[0], query};
}

std::vector<std::uint8_t> EncodeNvmeReply(HelperStatus status, std::span<const std::uint8_t> page,
                                          std::uint16_t controllerStatus)
{
    std::vector<std::uint8_t> reply{static_cast<std::uint8_t>(status)};
    // Done carries the page, CommandFailed two bytes low byte first, and any other status nothing.
    if (status == HelperStatus::Done)
        reply.insert(reply.end(), page.begin(), page.end());
    if (status == HelperStatus::CommandFailed) {
        reply.push_back(static_cast<std::uint8_t>(controllerStatus));
        reply.push_back(static_cast<std::uint8_t>(controllerStatus >> 8));
    }
    return reply;
}

std::optional<NvmeHelperReply> ParseNvmeReply(std::span<const std::uint8_t> message,
                                              NvmeQuery query)
{
    // Any status byte above CommandFailed's value is treated as unknown.
    if (message.empty() || message[0] > static_cast<std::uint8_t>(HelperStatus::CommandFailed))
        return std::nullopt;
    NvmeHelperReply reply;
    reply.status = static_cast<HelperStatus>(message[0]);
    const auto body = message.subspan(1);
    // A Done reply to a health log query must carry exactly DataLength(query) bytes after the
    // status byte.
    const std::size_t expected = reply.status == HelperStatus::Done            ? DataLength(query)
                                 : reply.status == HelperStatus::CommandFailed ? 2
                                                                               : 0;
    if (body.size() != expected)
        return std::nullopt;
    if (reply.status == HelperStatus::CommandFailed)
        reply.controllerStatus = static_cast<std::uint16_t>(body[0] | body[1] << 8);
    else
        reply.page.assign(body.begin(), body.end());
    return reply;
}

std::vector<std::uint8_t> AnswerNvmeMessage(std::span<const std::uint8_t> message,
                                            NvmeDevices& devices)
{
    const auto request = ParseNvmeRequest(message);
    // A malformed request is answered Refused without reaching the devices.
    if (!request)
        return EncodeNvmeReply(HelperStatus::Refused, {}, 0);
    // Sized to the query before Read, so Read gets exactly the page's length and a Done reply
    // carries all of it.
    std::vector<std::uint8_t> page(DataLength(request->query));
    std::uint16_t controllerStatus = 0;
    const HelperStatus status =
        devices.Read(request->position, request->query, page, controllerStatus);
    return EncodeNvmeReply(status, page, controllerStatus);
}

} // namespace platform::nvme
