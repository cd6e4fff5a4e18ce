/*
 * Encodes and parses both sides of the helper's messages. The program calls EncodeRequest and
 * ParseReply; the helper runs AnswerMessage, which parses with ParseRequest, runs the device, and
 * encodes with EncodeReply, EncodeFailure or EncodeCommandFailure. Both sides take a Done reply's
 * length from OutputRecordLength, so the reads and EnableSmart differ only in whether the sector
 * follows the header. The kernel report written by EncodeCommandFailure is read back by
 * ParseKernelReport in the same little-endian layout.
 */
#include "HelperProtocol.h"

#include "DriveTopology.h"

#include <algorithm>

namespace platform::ata {

std::array<std::uint8_t, kRequestLength> EncodeRequest(const HelperRequest& request)
{
    // Position and request are narrowed to one byte each; ParseRequest on the other side turns
    // away positions of kPositionCount or more and unknown request codes.
    return {static_cast<std::uint8_t>(request.position),
            static_cast<std::uint8_t>(request.request)};
}

std::optional<HelperRequest> ParseRequest(std::span<const std::uint8_t> message)
{
    // Only the exact length is accepted: a one-byte message, or three bytes filling ServeRequests'
    // oversized buffer, is refused.
    if (message.size() != kRequestLength || message[0] >= kPositionCount)
        return std::nullopt;
    const auto request = AtaRequestFromByte(message[1]);
    if (!request)
        return std::nullopt;
    return HelperRequest{message[0], *request};
}

std::size_t OutputRecordLength(AtaRequest request)
{
    // Example: EnableSmart's record is the 16-byte header alone; a read's is 16 plus kSectorSize.
    return kRecordHeaderLength + (TransfersSector(request) ? kSectorSize : 0);
}

std::vector<std::uint8_t> EncodeReply(HelperStatus status, AtaRequest request, const Sector& sector)
{
    if (status != HelperStatus::Done)
        return EncodeFailure(status);
    // One status byte plus the zero-filled record, so EnableSmart's header stays zero and a read's
    // header carries only cBufferSize.
    std::vector<std::uint8_t> reply(1 + OutputRecordLength(request), 0);
    reply[0] = static_cast<std::uint8_t>(HelperStatus::Done);
    if (TransfersSector(request)) {
        reply[1] = kSectorSize & 0xFF; // cBufferSize, little-endian
        reply[2] = kSectorSize >> 8;
        std::copy(sector.begin(), sector.end(), reply.begin() + 1 + kRecordHeaderLength);
    }
    return reply;
}

std::vector<std::uint8_t> EncodeFailure(HelperStatus status)
{
    return {static_cast<std::uint8_t>(status)};
}

std::vector<std::uint8_t> EncodeCommandFailure(const ScsiCompletion& completion)
{
    // The residual goes out as its 32-bit two's-complement pattern, low byte first: -1 is sent as
    // FF FF FF FF, and ParseKernelReport turns it back into -1.
    const auto residual = static_cast<std::uint32_t>(completion.residual);
    std::vector<std::uint8_t> reply{
        static_cast<std::uint8_t>(HelperStatus::CommandFailed),
        completion.scsiStatus,
        static_cast<std::uint8_t>(completion.hostStatus),
        static_cast<std::uint8_t>(completion.hostStatus >> 8),
        static_cast<std::uint8_t>(completion.driverStatus),
        static_cast<std::uint8_t>(completion.driverStatus >> 8),
        static_cast<std::uint8_t>(residual),
        static_cast<std::uint8_t>(residual >> 8),
        static_cast<std::uint8_t>(residual >> 16),
        static_cast<std::uint8_t>(residual >> 24),
    };
    // Capping the sense keeps a failure reply within kMaxReplyLength, which the header's
    // static_assert checks.
    const auto sense =
        std::span(completion.sense).first(std::min(completion.sense.size(), kMaxSenseLength));
    reply.insert(reply.end(), sense.begin(), sense.end());
    return reply;
}

namespace {

std::optional<ScsiCompletion> ParseKernelReport(std::span<const std::uint8_t> report)
{
    // The body must hold the 9-byte header and at most kMaxSenseLength sense bytes, exactly the
    // range EncodeCommandFailure can produce.
    if (report.size() < kFailureHeaderLength ||
        report.size() > kFailureHeaderLength + kMaxSenseLength)
        return std::nullopt;
    const auto word = [&](std::size_t at) {
        return static_cast<std::uint16_t>(report[at] | report[at + 1] << 8);
    };
    ScsiCompletion completion;
    completion.scsiStatus = report[0];
    completion.hostStatus = word(1);
    completion.driverStatus = word(3);
    completion.residual = static_cast<std::int32_t>(static_cast<std::uint32_t>(word(5)) |
                                                    static_cast<std::uint32_t>(word(7)) << 16);
    completion.sense.assign(report.begin() + kFailureHeaderLength, report.end());
    return completion;
}

} // namespace

std::optional<HelperReply> ParseReply(std::span<const std::uint8_t> message, AtaRequest request)
{
    // A status byte above CommandFailed is unknown and makes the whole reply malformed.
    if (message.empty() || message[0] > static_cast<std::uint8_t>(HelperStatus::CommandFailed))
        return std::nullopt;
    HelperReply reply;
    reply.status = static_cast<HelperStatus>(message[0]);
    const auto body = message.subspan(1);
    if (reply.status == HelperStatus::CommandFailed) {
        const auto report = ParseKernelReport(body);
        if (!report)
            return std::nullopt;
        reply.kernelReport = *report;
        return reply;
    }
    // Done must carry exactly the record the request implies, such as 16 bytes for EnableSmart;
    // Refused, NoDevice and NoPermission must carry nothing.
    const std::size_t expected =
        reply.status == HelperStatus::Done ? OutputRecordLength(request) : 0;
    if (body.size() != expected)
        return std::nullopt;
    reply.record.assign(body.begin(), body.end());
    return reply;
}

std::vector<std::uint8_t> AnswerMessage(std::span<const std::uint8_t> message, AtaDevices& devices)
{
    const auto request = ParseRequest(message);
    if (!request)
        return EncodeFailure(HelperStatus::Refused);
    // The sector and report start empty, and each is sent only with the status that uses it.
    Sector sector{};
    ScsiCompletion kernelReport;
    const HelperStatus status =
        devices.Run(request->position, request->request, sector, kernelReport);
    if (status == HelperStatus::CommandFailed)
        return EncodeCommandFailure(kernelReport);
    return EncodeReply(status, request->request, sector);
}

} // namespace platform::ata
