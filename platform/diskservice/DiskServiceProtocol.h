#pragma once
// The messages between Quillaro and quillaro-disk-service, the Windows service that reads the
// disks for programs without administrator rights. Each is one message of the named pipe
// \\.\pipe\quillaro-disk.
//
// Request: 2 bytes, the position (0 to 3) and a DiskRequest. The service builds the path, the
// control code and the driver's record itself: no message can name a path, a control code, a
// command byte or an NVMe query of its own, and nothing else is ever accepted.
// Reply: a 10-byte header, then the output buffer of the driver call when one was made:
//   byte 0     ReplyStatus
//   byte 1     1 when the driver call succeeded, else 0
//   bytes 2-5  the error code of a failed call (GetLastError), little-endian
//   bytes 6-9  the bytes the driver returned, little-endian
//   then       after Answered, the output buffer as the driver left it: OutputLength(request)
//              bytes, whether the call succeeded or not

#include "AtaRequests.h"
#include "DriverKit.h"
#include "NvmeQueries.h"

#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace platform::diskservice {

// The read-only requests a program may make. The four ATA commands keep the numbers the Linux
// helper gives them (ata::AtaRequest).
enum class DiskRequest : std::uint8_t {
    EnableSmart = 1,    // SMART ENABLE OPERATIONS
    Identify = 2,       // IDENTIFY DEVICE
    ReadSmartData = 3,  // SMART READ DATA
    ReadThresholds = 4, // SMART READ ATTRIBUTE THRESHOLDS
    DriverVersion = 5,  // SMART_GET_VERSION: the driver's capabilities and device map
    NvmeIdentify = 6,   // the storage driver's NVMe query: Identify Controller (CNS 1)
    NvmeHealthLog = 7,  // the storage driver's NVMe query: SMART / Health log (log identifier 2)
};

// The ATA command a request sends to the drive; nothing for the version query, which goes to
// the driver alone, nor for the NVMe queries, whose commands the storage driver builds.
std::optional<ata::AtaRequest> AtaCommandOf(DiskRequest request);
// The request that sends an ATA command.
DiskRequest RequestSending(ata::AtaRequest command);

// The NVMe query a request makes, if it is one of the two; and the request that makes a query.
std::optional<nvme::NvmeQuery> NvmeQueryOf(DiskRequest request);
DiskRequest RequestAsking(nvme::NvmeQuery query);

// "SMART READ DATA", "the driver's version query", "the NVMe health-log query": for messages.
std::string_view RequestName(DiskRequest request);

// The size of the driver's output buffer for a request: the version record, the command's
// status header, that header and one sector, or an NVMe query's descriptor and data.
std::size_t OutputLength(DiskRequest request);

struct ServiceRequest {
    int position = 0;
    DiskRequest request = DiskRequest::DriverVersion;

    friend bool operator==(const ServiceRequest&, const ServiceRequest&) = default;
};

enum class ReplyStatus : std::uint8_t {
    Answered = 0,     // the driver call was made; its outcome and output follow
    Refused = 1,      // the message was no valid request; the service closes the connection
    PositionBusy = 2, // a call at the position has not come back from the driver (a hung disk)
};

struct ServiceReply {
    ReplyStatus status = ReplyStatus::Refused;
    bool succeeded = false;
    DWORD error = ERROR_SUCCESS;
    DWORD bytesReturned = 0;
    std::vector<std::uint8_t> output; // after Answered: OutputLength(request) bytes

    friend bool operator==(const ServiceReply&, const ServiceReply&) = default;
};

constexpr std::size_t kRequestLength = 2;
constexpr std::size_t kReplyHeaderLength = 10;
// The longest reply: the NVMe identify query's descriptor and its 4096 bytes.
constexpr std::size_t kMaxReplyLength =
    kReplyHeaderLength + NVME_QUERY_HEADER_LENGTH + sizeof(NVME_IDENTIFY_CONTROLLER_DATA);

// How long a request waits for its position while an earlier call there is still with the
// driver: a drive's full command time. Past it the answer is PositionBusy.
constexpr std::chrono::milliseconds kPositionWait{15000};
// How long the program waits for each answer: the position's wait and a second more, so a
// request held up behind a hung disk still gets its PositionBusy.
constexpr std::chrono::milliseconds kAnswerBound = kPositionWait + std::chrono::seconds(1);
// How long the service waits for a connected program's next request, and for a reply to go out.
constexpr std::chrono::milliseconds kRequestWait{5000};

std::array<std::uint8_t, kRequestLength> EncodeRequest(const ServiceRequest& request);

// A received message, as many bytes as arrived. Anything but a well-formed request for one of
// the four positions and a request the service makes is nothing.
std::optional<ServiceRequest> ParseRequest(std::span<const std::uint8_t> message);

std::vector<std::uint8_t> EncodeReply(const ServiceReply& reply);

// A reply as received for `request`; nothing when it is malformed or does not fit the request.
std::optional<ServiceReply> ParseReply(std::span<const std::uint8_t> message, DiskRequest request);

} // namespace platform::diskservice
