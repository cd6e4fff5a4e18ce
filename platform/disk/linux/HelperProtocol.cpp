/*
 * Serves both ends of the helper protocol on top of RequestCodec. AnswerMessage parses a request,
 * checks the caller's rights, runs the request through HelperDevices and frames a reply.
 * ParseHelperReply turns a framed reply back into a status plus either an answer or a failure
 * report. Every path out of AnswerMessage encodes a reply, and each starts as Refused with an
 * empty body.
 */
#include "HelperProtocol.h"

#include "RequestAnswers.h"

#include <algorithm>

namespace platform::ata {

std::optional<HelperReply> ParseHelperReply(disk::Channel channel, disk::DiskRequest request,
                                            std::span<const std::uint8_t> message)
{
    const auto frame = disk::ParseReply(channel, request, message);
    if (!frame)
        return std::nullopt;
    HelperReply reply;
    reply.status = static_cast<HelperStatus>(frame->status);
    (reply.status == HelperStatus::CommandFailed ? reply.report : reply.answer) = frame->body;
    return reply;
}

std::vector<std::uint8_t>
AnswerMessage(disk::Channel channel, std::span<const std::uint8_t> message, HelperDevices& devices)
{
    disk::Reply reply{static_cast<std::uint8_t>(HelperStatus::Refused), {}, {}};
    // What the message asks, were every request allowed; then whether this caller may ask it.
    const auto asked = disk::ParseRequest(channel, message, disk::Access::ChangesDrive);
    if (!asked)
        return disk::EncodeReply(reply);
    // Read requests never ask the devices; for the others, the second parse fails when the request
    // needs more than was granted, and that failure becomes NeedsRights.
    const disk::Access granted = disk::RowOf(asked->request).access == disk::Access::Read
                                     ? disk::Access::Read
                                     : devices.AccessAt(asked->position);
    const auto request = disk::ParseRequest(channel, message, granted);
    if (!request) {
        reply.status = static_cast<std::uint8_t>(HelperStatus::NeedsRights);
        return disk::EncodeReply(reply);
    }
    // The buffer starts zero-filled at the request table's data length.
    std::vector<std::uint8_t> data(disk::RowOf(request->request).dataLength);
    std::vector<std::uint8_t> report;
    const HelperStatus status = devices.Run(*request, data, report);
    reply.status = static_cast<std::uint8_t>(status);
    // A channel that answers with data sends the raw buffer; the others convert it through
    // WriteAnswer into AnswerLength bytes.
    if (status == HelperStatus::Done && disk::ShapeOf(channel).answersWithData) {
        reply.body = std::move(data);
    } else if (status == HelperStatus::Done) {
        reply.body.resize(disk::AnswerLength(channel, request->request));
        disk::WriteAnswer(request->request, data, reply.body);
    } else if (status == HelperStatus::CommandFailed) {
        // A report shorter than shortestFailure is padded with zeros and a longer one than
        // longestFailure is cut; NoDevice and NoPermission are sent with an empty body.
        report.resize(std::clamp(report.size(), disk::ShapeOf(channel).shortestFailure,
                                 disk::ShapeOf(channel).longestFailure));
        reply.body = std::move(report);
    }
    return disk::EncodeReply(reply);
}

} // namespace platform::ata
