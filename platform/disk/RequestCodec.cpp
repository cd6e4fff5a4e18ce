/*
 * Turns requests and replies into the byte messages the header lays out and back, checking each
 * received message against the channel's ReplyShape and the request table before returning it.
 */
#include "RequestCodec.h"

namespace platform::disk {

std::array<std::uint8_t, kRequestLength> EncodeRequest(Channel channel, const RequestAt& request)
{
    // Position first, then the channel's number for the request, the order ParseRequest reads them
    // in.
    return {static_cast<std::uint8_t>(request.position), WireNumber(channel, request.request)};
}

std::optional<RequestAt> ParseRequest(Channel channel, std::span<const std::uint8_t> message,
                                      Access granted)
{
    // The length is checked first, so both indexes below stay in range.
    if (message.size() != kRequestLength || message[0] >= kPositionCount)
        return std::nullopt;
    const auto request = RequestNumbered(channel, message[1]);
    // A number the channel does not carry, or a request whose access the grant does not cover,
    // yields nothing rather than an error reply.
    if (!request || !Allows(granted, RowOf(*request).access))
        return std::nullopt;
    return RequestAt{message[0], *request};
}

std::vector<std::uint8_t> EncodeReply(const Reply& reply)
{
    // No length fields: ParseReply splits outcome from body by the channel's fixed outcome length.
    std::vector<std::uint8_t> bytes{reply.status};
    bytes.insert(bytes.end(), reply.outcome.begin(), reply.outcome.end());
    bytes.insert(bytes.end(), reply.body.begin(), reply.body.end());
    return bytes;
}

std::optional<Reply> ParseReply(Channel channel, DiskRequest request,
                                std::span<const std::uint8_t> message)
{
    const ReplyShape& shape = ShapeOf(channel);
    if (message.size() < 1 + shape.outcomeLength || message[0] > shape.lastStatus)
        return std::nullopt;
    Reply reply;
    reply.status = message[0];
    const auto outcome = message.subspan(1, shape.outcomeLength);
    const auto body = message.subspan(1 + shape.outcomeLength);
    std::size_t shortest = 0;
    std::size_t longest = 0;
    // Status 0 needs exactly AnswerLength bytes, and the failure status needs a body within the
    // shape's bounds; for bounds 9 and 9+64, a 10-byte report passes and an 80-byte one does not.
    // Any other status, including every nonzero one on a channel with no failedStatus, needs an
    // empty body.
    if (reply.status == 0)
        shortest = longest = AnswerLength(channel, request);
    else if (reply.status == shape.failedStatus) {
        shortest = shape.shortestFailure;
        longest = shape.longestFailure;
    }
    if (body.size() < shortest || body.size() > longest)
        return std::nullopt;
    reply.outcome.assign(outcome.begin(), outcome.end());
    reply.body.assign(body.begin(), body.end());
    return reply;
}

} // namespace platform::disk
