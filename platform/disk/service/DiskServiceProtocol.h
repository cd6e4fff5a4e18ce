#pragma once
// The messages between Quillaro and quillaro-disk-service, the Windows service that reads the
// disks for programs without administrator rights. Each is one message of the named pipe
// \\.\pipe\quillaro-disk, framed as every transport of a request frames it (RequestCodec.h), on
// the disk service's channel: it carries every request of the table. The requests that change
// a drive (a self-test's start or abort) are taken only from a client granted that (on Windows,
// an elevated one); every other client's get NeedsRights, and its connection goes on serving
// reads.
//
// Request: the position and the request's number. The service builds the path, the control
// code and the driver's record itself: no message can name a path, a control code, a command
// byte or an NVMe query of its own.
// Reply: a 10-byte header, then the output buffer of the driver call when one was made:
//   byte 0     ReplyStatus
//   byte 1     1 when the driver call succeeded, else 0
//   bytes 2-5  the error code of a failed call (GetLastError), little-endian
//   bytes 6-9  the bytes the driver returned, little-endian
//   then       after Answered, the output buffer as the driver left it: the request's output
//              length, whether the call succeeded or not

#include "DriverKit.h"
#include "RequestCodec.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::diskservice {

using disk::DiskRequest;
using disk::kRequestLength;
using disk::RequestAt;

constexpr disk::Channel kChannel = disk::Channel::DiskService;

enum class ReplyStatus : std::uint8_t {
    Answered = 0,     // the driver call was made; its outcome and output follow
    Refused = 1,      // the message was no valid request; the service closes the connection
    PositionBusy = 2, // a call at the position has not come back from the driver (a hung disk)
    NeedsRights = 3,  // the request changes the drive, which this client may not: no call made
};

struct ServiceReply {
    ReplyStatus status = ReplyStatus::Refused;
    bool succeeded = false;
    DWORD error = ERROR_SUCCESS;
    DWORD bytesReturned = 0;
    std::vector<std::uint8_t> output; // after Answered: the request's output length

    friend bool operator==(const ServiceReply&, const ServiceReply&) = default;
};

constexpr std::size_t kReplyHeaderLength = 1 + disk::ShapeOf(kChannel).outcomeLength;
static_assert(kReplyHeaderLength == 10);
// The longest reply: the NVMe identify query's descriptor and its 4096 bytes.
constexpr std::size_t kMaxReplyLength = disk::LongestReply(kChannel);

// How long a request waits for its position while an earlier call there is still with the
// driver: a drive's full command time. Past it the answer is PositionBusy.
constexpr std::chrono::milliseconds kPositionWait{15000};
// How long the program waits for each answer: the position's wait and a second more, so a
// request held up behind a hung disk still gets its PositionBusy.
constexpr std::chrono::milliseconds kAnswerBound = kPositionWait + std::chrono::seconds(1);
// How long the service waits for a connected program's next request, and for a reply to go out.
constexpr std::chrono::milliseconds kRequestWait{5000};

std::vector<std::uint8_t> EncodeReply(const ServiceReply& reply);

// A reply as received for `request`; nothing when it is malformed or does not fit the request.
std::optional<ServiceReply> ParseReply(std::span<const std::uint8_t> message, DiskRequest request);

} // namespace platform::diskservice
