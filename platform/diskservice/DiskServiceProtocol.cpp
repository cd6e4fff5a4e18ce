/*
 * Encodes and checks the pipe messages. A request is two bytes; a reply is a 10-byte header with
 * little-endian DWORDs and, after Answered, the driver's output. ParseRequest and ParseReply
 * accept only what the other side could have produced. The mapping functions tie each DiskRequest
 * to an ATA command, an NVMe query or the version query, and that choice fixes the output length
 * both sides expect.
 */
#include "DiskServiceProtocol.h"

namespace platform::diskservice {
namespace {

// The least significant byte goes first: 0x12345678 appends 78 56 34 12.
void PutDword(std::vector<std::uint8_t>& bytes, DWORD value)
{
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<std::uint8_t>(value >> shift));
}

// The span needs at least four bytes. ParseReply's header-length check ensures this at offsets 2
// and 6.
DWORD GetDword(std::span<const std::uint8_t> bytes)
{
    return static_cast<DWORD>(bytes[0]) | static_cast<DWORD>(bytes[1]) << 8 |
           static_cast<DWORD>(bytes[2]) << 16 | static_cast<DWORD>(bytes[3]) << 24;
}

// Casting first lets any byte be tested. A byte that the version query, the NVMe mapping and
// ata::AtaRequestFromByte all reject yields nothing.
std::optional<DiskRequest> DiskRequestFromByte(std::uint8_t value)
{
    const auto request = static_cast<DiskRequest>(value);
    if (request == DiskRequest::DriverVersion || NvmeQueryOf(request) ||
        ata::AtaRequestFromByte(value))
        return request;
    return std::nullopt;
}

} // namespace

// This relies on the ATA requests sharing their byte values with DiskRequest.
std::optional<ata::AtaRequest> AtaCommandOf(DiskRequest request)
{
    return ata::AtaRequestFromByte(static_cast<std::uint8_t>(request));
}

DiskRequest RequestSending(ata::AtaRequest command)
{
    // This fails to compile if any of the four shared values differ, so the cast below only
    // renames.
    static_assert(static_cast<int>(DiskRequest::EnableSmart) ==
                      static_cast<int>(ata::AtaRequest::EnableSmart) &&
                  static_cast<int>(DiskRequest::Identify) ==
                      static_cast<int>(ata::AtaRequest::Identify) &&
                  static_cast<int>(DiskRequest::ReadSmartData) ==
                      static_cast<int>(ata::AtaRequest::ReadSmartData) &&
                  static_cast<int>(DiskRequest::ReadThresholds) ==
                      static_cast<int>(ata::AtaRequest::ReadThresholds));
    return static_cast<DiskRequest>(command);
}

std::optional<nvme::NvmeQuery> NvmeQueryOf(DiskRequest request)
{
    switch (request) {
    case DiskRequest::NvmeIdentify:
        return nvme::NvmeQuery::IdentifyController;
    case DiskRequest::NvmeHealthLog:
        return nvme::NvmeQuery::HealthLog;
    default:
        return std::nullopt;
    }
}

DiskRequest RequestAsking(nvme::NvmeQuery query)
{
    // Any query other than IdentifyController maps to the health-log request.
    return query == nvme::NvmeQuery::IdentifyController ? DiskRequest::NvmeIdentify
                                                        : DiskRequest::NvmeHealthLog;
}

std::string_view RequestName(DiskRequest request)
{
    if (const auto command = AtaCommandOf(request))
        return ata::CommandName(*command);
    if (const auto query = NvmeQueryOf(request))
        return *query == nvme::NvmeQuery::IdentifyController ? "the NVMe identify query"
                                                             : "the NVMe health-log query";
    return "the driver's version query";
}

std::size_t OutputLength(DiskRequest request)
{
    // An ATA command that moves a sector needs the status header and the sector; any other needs
    // only the header.
    if (const auto command = AtaCommandOf(request))
        return ata::TransfersSector(*command) ? SENDCMDOUT_DATA_LENGTH : SENDCMDOUT_HEADER_LENGTH;
    if (const auto query = NvmeQueryOf(request))
        return nvme::QueryBufferLength(*query);
    return sizeof(GETVERSIONINPARAMS);
}

std::array<std::uint8_t, kRequestLength> EncodeRequest(const ServiceRequest& request)
{
    // Each field is cut to its low byte.
    return {static_cast<std::uint8_t>(request.position),
            static_cast<std::uint8_t>(request.request)};
}

std::optional<ServiceRequest> ParseRequest(std::span<const std::uint8_t> message)
{
    // A message of any other length, or a position at or above kPositionCount, is refused before
    // the request byte is looked at.
    if (message.size() != kRequestLength || message[0] >= kPositionCount)
        return std::nullopt;
    const auto request = DiskRequestFromByte(message[1]);
    if (!request)
        return std::nullopt;
    return ServiceRequest{message[0], *request};
}

std::vector<std::uint8_t> EncodeReply(const ServiceReply& reply)
{
    std::vector<std::uint8_t> bytes{static_cast<std::uint8_t>(reply.status),
                                    static_cast<std::uint8_t>(reply.succeeded ? 1 : 0)};
    PutDword(bytes, reply.error);
    PutDword(bytes, reply.bytesReturned);
    // Refused and PositionBusy replies are the 10-byte header alone.
    if (reply.status == ReplyStatus::Answered)
        bytes.insert(bytes.end(), reply.output.begin(), reply.output.end());
    return bytes;
}

std::optional<ServiceReply> ParseReply(std::span<const std::uint8_t> message, DiskRequest request)
{
    // A status past PositionBusy, or a success byte other than 0 or 1, is malformed.
    if (message.size() < kReplyHeaderLength ||
        message[0] > static_cast<std::uint8_t>(ReplyStatus::PositionBusy) || message[1] > 1)
        return std::nullopt;
    ServiceReply reply;
    reply.status = static_cast<ReplyStatus>(message[0]);
    reply.succeeded = message[1] == 1;
    reply.error = GetDword(message.subspan(2));
    reply.bytesReturned = GetDword(message.subspan(6));
    const auto output = message.subspan(kReplyHeaderLength);
    // The output must match the request exactly. A PositionBusy reply with trailing bytes, a
    // non-Answered reply claiming success, or a bytesReturned larger than the expected output is
    // rejected.
    const std::size_t expected = reply.status == ReplyStatus::Answered ? OutputLength(request) : 0;
    if (output.size() != expected || reply.bytesReturned > expected ||
        (reply.status != ReplyStatus::Answered && reply.succeeded))
        return std::nullopt;
    reply.output.assign(output.begin(), output.end());
    return reply;
}

} // namespace platform::diskservice
