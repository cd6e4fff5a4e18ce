#pragma once
// The messages every transport of a request carries (the ATA helper's and the NVMe helper's
// sockets, the disk service's pipe), each whole or not at all.
//
// Request: 2 bytes, the position (0 to 3) and the request's number on the channel
// (WireNumber). Nothing else is ever accepted: no path, no control code, no registers, no
// lengths, no query of a caller's own.
//
// Reply: 1 status byte, then the channel's fixed outcome bytes (the disk service's: whether the
// driver call succeeded, its error code and the bytes it returned; none for the helpers), then
//   after the answered status (0): the request's answer, AnswerLength bytes;
//   after a helper's CommandFailed: what the system said of the failure, ReplyShape's bounds;
//   after any other status: nothing.

#include "DiskRequest.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::disk {

constexpr std::size_t kRequestLength = 2;

std::array<std::uint8_t, kRequestLength> EncodeRequest(Channel channel, const RequestAt& request);

// A received message, as many bytes as arrived. Anything but a well-formed request for one of
// the four positions and a request the channel carries is nothing; so is a request that changes
// the drive unless `granted` allows it.
std::optional<RequestAt> ParseRequest(Channel channel, std::span<const std::uint8_t> message,
                                      Access granted = Access::Read);

// How a channel's replies are laid out.
struct ReplyShape {
    std::uint8_t lastStatus;   // the statuses run from 0 to this one
    std::size_t outcomeLength; // bytes after the status in every reply
    bool answersWithData;      // the answer is the data read, not the driver's output buffer
    std::optional<std::uint8_t> failedStatus; // the status a failure report follows
    std::size_t shortestFailure;
    std::size_t longestFailure;
};

// The helpers: Done 0, Refused 1, NoDevice 2, NoPermission 3, CommandFailed 4 with the
// kernel's report (the ATA helper: 9 bytes and at most 64 bytes of sense) or the controller's
// status (the NVMe helper: 16 bits), NeedsRights 5 (a change the caller may not make). The disk
// service: Answered 0, Refused 1, PositionBusy 2, NeedsRights 3 (the same), each after the
// driver call's success (1 byte), error code and bytes returned (4 bytes each).
inline constexpr std::array<ReplyShape, kChannelCount> kReplyShapes{{
    {5, 0, false, 4, 9, 9 + 64},
    {5, 0, true, 4, 2, 2},
    {3, 9, false, std::nullopt, 0, 0},
}};

constexpr const ReplyShape& ShapeOf(Channel channel)
{
    return kReplyShapes[static_cast<std::size_t>(channel)];
}

// The bytes an answered request carries on the channel: the data read (the NVMe helper), or
// the driver's output buffer.
constexpr std::size_t AnswerLength(Channel channel, DiskRequest request)
{
    const RequestRow& row = RowOf(request);
    return ShapeOf(channel).answersWithData ? row.dataLength : row.outputLength;
}

// The longest reply the channel ever carries, for any request.
constexpr std::size_t LongestReply(Channel channel)
{
    const ReplyShape& shape = ShapeOf(channel);
    std::size_t longest = shape.longestFailure;
    for (const RequestRow& row : RequestTable())
        if (WireNumber(channel, row.request) != 0)
            longest = std::max(longest, AnswerLength(channel, row.request));
    return 1 + shape.outcomeLength + longest;
}

struct Reply {
    std::uint8_t status = 0;
    std::vector<std::uint8_t> outcome; // the channel's outcome bytes
    std::vector<std::uint8_t> body;    // the answer or the failure report

    friend bool operator==(const Reply&, const Reply&) = default;
};

std::vector<std::uint8_t> EncodeReply(const Reply& reply);

// A reply as received for `request`; nothing when its status is unknown to the channel or what
// follows it does not fit the status and the request.
std::optional<Reply> ParseReply(Channel channel, DiskRequest request,
                                std::span<const std::uint8_t> message);

} // namespace platform::disk
