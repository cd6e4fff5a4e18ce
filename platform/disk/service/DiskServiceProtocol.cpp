/*
 * Writes and reads the service's replies in the shared request framing. Each reply is a status
 * byte, then an outcome holding a success flag and two little-endian dwords, then the driver's
 * output after Answered. ParseReply accepts only replies that fit the request and agree with
 * themselves.
 */
#include "DiskServiceProtocol.h"

namespace platform::diskservice {
namespace {

void PutDword(std::vector<std::uint8_t>& bytes, DWORD value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

DWORD GetDword(std::span<const std::uint8_t> bytes)
{
    // Example: bytes 05 00 00 00 give 5, and 00 10 00 00 give 4096.
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 |
           static_cast<DWORD>(bytes[2]) << 16 | static_cast<DWORD>(bytes[3]) << 24;
}

} // namespace

std::vector<std::uint8_t> EncodeReply(const ServiceReply& reply)
{
    disk::Reply frame;
    frame.status = static_cast<std::uint8_t>(reply.status);
    frame.outcome.push_back(reply.succeeded ? 1 : 0);
    PutDword(frame.outcome, reply.error);
    PutDword(frame.outcome, reply.bytesReturned);
    if (reply.status == ReplyStatus::Answered)
        frame.body = reply.output;
    return disk::EncodeReply(frame);
}

std::optional<ServiceReply> ParseReply(std::span<const std::uint8_t> message, DiskRequest request)
{
    const auto frame = disk::ParseReply(kChannel, request, message);
    if (!frame || frame->outcome[0] > 1)
        return std::nullopt;
    ServiceReply reply;
    reply.status = static_cast<ReplyStatus>(frame->status);
    reply.succeeded = frame->outcome[0] == 1;
    reply.error = GetDword(std::span(frame->outcome).subspan(1));
    reply.bytesReturned = GetDword(std::span(frame->outcome).subspan(5));
    // A count beyond the body, or success claimed where no driver call was made, means the reply
    // does not fit, and it is dropped.
    if (reply.bytesReturned > frame->body.size() ||
        (reply.status != ReplyStatus::Answered && reply.succeeded))
        return std::nullopt;
    reply.output = frame->body;
    return reply;
}

} // namespace platform::diskservice
