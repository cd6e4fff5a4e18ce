#include "HelperProtocol.h"

#include "AtaTopology.h"

namespace platform::ata {

std::array<std::uint8_t, kRequestLength> EncodeRequest(const HelperRequest& request)
{
    return {static_cast<std::uint8_t>(request.position),
            static_cast<std::uint8_t>(request.request)};
}

std::optional<HelperRequest> ParseRequest(std::span<const std::uint8_t> message)
{
    if (message.size() != kRequestLength || message[0] >= kPositionCount)
        return std::nullopt;
    const auto request = AtaRequestFromByte(message[1]);
    if (!request)
        return std::nullopt;
    return HelperRequest{message[0], *request};
}

std::size_t OutputRecordLength(AtaRequest request)
{
    return kRecordHeaderLength + (TransfersSector(request) ? kSectorSize : 0);
}

std::vector<std::uint8_t> EncodeReply(HelperStatus status, AtaRequest request, const Sector& sector)
{
    if (status != HelperStatus::Done)
        return EncodeFailure(status);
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

std::optional<HelperReply> ParseReply(std::span<const std::uint8_t> message, AtaRequest request)
{
    if (message.empty() || message[0] > static_cast<std::uint8_t>(HelperStatus::CommandFailed))
        return std::nullopt;
    HelperReply reply;
    reply.status = static_cast<HelperStatus>(message[0]);
    const std::size_t expected =
        reply.status == HelperStatus::Done ? OutputRecordLength(request) : 0;
    if (message.size() != 1 + expected)
        return std::nullopt;
    reply.record.assign(message.begin() + 1, message.end());
    return reply;
}

std::vector<std::uint8_t> AnswerMessage(std::span<const std::uint8_t> message, AtaDevices& devices)
{
    const auto request = ParseRequest(message);
    if (!request)
        return EncodeFailure(HelperStatus::Refused);
    Sector sector{};
    const HelperStatus status = devices.Run(request->position, request->request, sector);
    return EncodeReply(status, request->request, sector);
}

} // namespace platform::ata
