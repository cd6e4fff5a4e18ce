#pragma once
// The messages between the program and its two disk helpers, quillaro-ata-helper and
// quillaro-nvme-helper, over a SOCK_SEQPACKET socket pair so every message arrives whole or not
// at all. Both frame requests and replies as every transport of a request does
// (RequestCodec.h), each on its own channel:
//
// quillaro-ata-helper carries the ATA commands of the request table (WireNumber): the reads,
// and the self-test starts and abort, which change the drive. After Done comes the driver's
// output record (16-byte header, then the 512-byte sector for a read); after CommandFailed,
// what the kernel reported (AtaSense.h: EncodeKernelReport).
// quillaro-nvme-helper carries the NVMe requests: Identify Controller (4096 bytes), the SMART /
// Health log (512 bytes), the Device Self-test log (564 bytes), and the Device Self-test starts
// and abort, which read nothing; it builds every admin command itself. After Done comes the
// data read; after CommandFailed, the status field the controller completed the command with
// (16-bit, little-endian).
// A request that changes the drive is served only to a caller the helper grants that
// (DriveChangeGrant.h); anyone else gets NeedsRights and the drive never sees it.

#include "RequestCodec.h"

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

namespace platform::ata {

// How long the helper lets the kernel wait for a drive to finish one command.
constexpr std::chrono::milliseconds kDriveCommandTimeout{15000};

// How long the program waits for each of the helper's answers: a drive's full command time
// and a second more. A drive that answers within its command time is never cut short; one
// that the kernel goes on to reset and retry, which can take minutes, is given up on, so a
// failing drive holds the program for this long once, not for minutes.
constexpr std::chrono::milliseconds kAnswerBound = kDriveCommandTimeout + std::chrono::seconds(1);

enum class HelperStatus : std::uint8_t {
    Done = 0,
    Refused = 1,       // the message was not a valid request
    NoDevice = 2,      // no device of the helper's kind at the position, or it cannot be opened
    NoPermission = 3,  // the helper lacks the capabilities, or the kernel denied access
    CommandFailed = 4, // the drive refused or failed the command
    NeedsRights = 5,   // the request changes the drive, and the caller may not change it
};

struct HelperReply {
    HelperStatus status = HelperStatus::Refused;
    std::vector<std::uint8_t> answer; // after Done: the channel's answer (AnswerLength)
    std::vector<std::uint8_t> report; // after CommandFailed: what the system said of it
};

// A reply as received for `request`; nothing when it is malformed or does not fit the request.
std::optional<HelperReply> ParseHelperReply(disk::Channel channel, disk::DiskRequest request,
                                            std::span<const std::uint8_t> message);

// Reads what one request asks of the machine's drives; a helper's privileged part. `data` holds
// the request's data length; on CommandFailed `report` holds what the system said of it.
class HelperDevices {
public:
    virtual ~HelperDevices() = default;
    virtual HelperStatus Run(const disk::RequestAt& request, std::span<std::uint8_t> data,
                             std::vector<std::uint8_t>& report) = 0;
    // What the caller may do to the drive at `position`: read it, unless told otherwise.
    virtual disk::Access AccessAt(int /*position*/) { return disk::Access::Read; }
};

// Validates one message on the helper's channel and answers it, reaching the devices only for
// a valid request the caller is granted (AccessAt, asked only for a request that changes the
// drive).
std::vector<std::uint8_t>
AnswerMessage(disk::Channel channel, std::span<const std::uint8_t> message, HelperDevices& devices);

} // namespace platform::ata
