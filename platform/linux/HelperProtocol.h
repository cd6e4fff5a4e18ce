#pragma once
// The fixed binary messages between the program and quillaro-ata-helper, over a
// SOCK_SEQPACKET socket pair so every message arrives whole or not at all.
//
// Request: 2 bytes, the position (0 to 3) and the AtaRequest code. Nothing else is ever
// accepted: no path, no registers, no lengths.
// Reply: 1 status byte; after Done, the driver's output record (16-byte header, then the
// 512-byte sector for the three reads); after CommandFailed, what the kernel reported: SCSI
// status, host and driver status (16-bit), residual count (32-bit), all little-endian, then
// the sense bytes.

#include "AtaPassThrough.h"
#include "DriverKit.h"

#include <array>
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

constexpr std::size_t kRequestLength = 2;
constexpr std::size_t kRecordHeaderLength = 16;
constexpr std::size_t kMaxSenseLength = 64;
constexpr std::size_t kFailureHeaderLength = 9;
constexpr std::size_t kMaxReplyLength = 1 + kRecordHeaderLength + kSectorSize;
static_assert(kMaxReplyLength >= 1 + kFailureHeaderLength + kMaxSenseLength);

struct HelperRequest {
    int position = 0;
    AtaRequest request = AtaRequest::EnableSmart;
};

enum class HelperStatus : std::uint8_t {
    Done = 0,
    Refused = 1,       // the message was not a valid request
    NoDevice = 2,      // no ATA device at the position, or it cannot be opened
    NoPermission = 3,  // the helper lacks the capabilities, or the kernel denied access
    CommandFailed = 4, // the drive refused or failed the command
};

std::array<std::uint8_t, kRequestLength> EncodeRequest(const HelperRequest& request);

// A received message, as many bytes as arrived. Anything but a well-formed request for an
// existing position and an allowed command is nothing.
std::optional<HelperRequest> ParseRequest(std::span<const std::uint8_t> message);

// The reply to a request: the status, and after Done the output record the Windows driver
// would fill (cBufferSize 512 for the reads, the sector at byte 16). CommandFailed goes out
// through EncodeCommandFailure, with the kernel's report.
std::vector<std::uint8_t> EncodeReply(HelperStatus status, AtaRequest request,
                                      const Sector& sector);
std::vector<std::uint8_t> EncodeFailure(HelperStatus status);
// CommandFailed with the kernel's report; sense beyond kMaxSenseLength bytes is left out.
std::vector<std::uint8_t> EncodeCommandFailure(const ScsiCompletion& completion);

std::size_t OutputRecordLength(AtaRequest request);

struct HelperReply {
    HelperStatus status = HelperStatus::Refused;
    std::vector<std::uint8_t> record; // the output record when status is Done
    ScsiCompletion kernelReport;      // what the kernel said when status is CommandFailed
};

// A reply as received; nothing when it is malformed or does not fit the request.
std::optional<HelperReply> ParseReply(std::span<const std::uint8_t> message, AtaRequest request);

// Runs one request on the machine's devices; the helper's privileged part. On CommandFailed
// `kernelReport` holds what the kernel said about the command.
class AtaDevices {
public:
    virtual ~AtaDevices() = default;
    virtual HelperStatus Run(int position, AtaRequest request, Sector& sector,
                             ScsiCompletion& kernelReport) = 0;
};

// Validates one message and answers it, reaching the devices only for a valid request.
std::vector<std::uint8_t> AnswerMessage(std::span<const std::uint8_t> message, AtaDevices& devices);

} // namespace platform::ata
