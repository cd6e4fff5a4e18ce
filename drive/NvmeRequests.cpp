/*
 * Sends NVMe queries and self-test commands through the disk backend's DeviceIoControl, using one
 * buffer as both input and output. QueryNvmeData checks the data descriptor at the start of the
 * answer before copying a fixed-length block out. The three public readers instantiate it for
 * identify data, the health log and the self-test log. SendSelfTestCommand instead reads the
 * ReturnStatus field of the answered command.
 */
#include "NvmeRequests.h"

#include "DriverCallTranslation.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace nvme_requests {
namespace {

// The answer's ProtocolDataOffset is counted from this point in the buffer.
constexpr DWORD kSpecificDataAt = offsetof(STORAGE_PROPERTY_QUERY, AdditionalParameters);

// Sends one query in a buffer that holds the query and then the answer, and takes the data out
// of the answer when the descriptor says it is all there.
// Sends the request's call in its one buffer, in and out, and returns that buffer, the driver's
// answer in it: the call's output length.
std::optional<std::vector<BYTE>> SendInPlace(platform::DiskBackend& disk, HANDLE device,
                                             platform::disk::DiskRequest request)
{
    platform::disk::DriverCall call = platform::disk::CallFor(request, 0);
    std::vector<BYTE>& buffer = call.input;
    // The input length is taken before the resize, so only the query's own bytes are sent as
    // input.
    const auto inputLength = static_cast<DWORD>(buffer.size());
    // The buffer grows to hold the answer but never shrinks below the query.
    buffer.resize(std::max<std::size_t>(buffer.size(), call.outputLength));
    DWORD returned = 0;
    // A zero return means the call failed.
    if (disk.DeviceIoControl(device, call.controlCode, buffer.data(), inputLength, buffer.data(),
                             call.outputLength, returned) == 0)
        return std::nullopt;
    return std::move(buffer);
}

template <std::size_t Length>
std::optional<std::array<BYTE, Length>> QueryNvmeData(platform::DiskBackend& disk, HANDLE device,
                                                      platform::disk::DiskRequest request)
{
    const auto buffer = SendInPlace(disk, device, request);
    if (!buffer)
        return std::nullopt;

    STORAGE_PROTOCOL_DATA_DESCRIPTOR answer{};
    std::memcpy(&answer, buffer->data(), sizeof answer);
    const STORAGE_PROTOCOL_SPECIFIC_DATA& given = answer.ProtocolSpecificData;
    // room is the number of bytes from kSpecificDataAt to the end of the buffer.
    const auto room = static_cast<DWORD>(buffer->size() - kSpecificDataAt); // from there on
    // The offset is compared with room before room - offset is computed, so the unsigned
    // subtraction cannot wrap. With room 4136 and Length 4096, an offset of 40 leaves exactly 4096
    // and passes, while 48 leaves 4088 and fails.
    if (answer.Version != sizeof answer || answer.Size != sizeof answer ||
        given.ProtocolDataOffset < sizeof given || given.ProtocolDataOffset > room ||
        given.ProtocolDataLength < Length || room - given.ProtocolDataOffset < Length)
        return std::nullopt;
    std::array<BYTE, Length> data;
    std::copy_n(buffer->begin() + kSpecificDataAt + given.ProtocolDataOffset, Length, data.begin());
    return data;
}

} // namespace

std::optional<NvmeIdentifyData> IdentifyController(platform::DiskBackend& disk, HANDLE device)
{
    return QueryNvmeData<sizeof(NVME_IDENTIFY_CONTROLLER_DATA)>(
        disk, device, platform::disk::DiskRequest::NvmeIdentify);
}

std::optional<NvmeHealthLog> ReadHealthLog(platform::DiskBackend& disk, HANDLE device)
{
    return QueryNvmeData<sizeof(NVME_HEALTH_INFO_LOG)>(disk, device,
                                                       platform::disk::DiskRequest::NvmeHealthLog);
}

std::optional<NvmeSelfTestLog> ReadSelfTestLog(platform::DiskBackend& disk, HANDLE device)
{
    return QueryNvmeData<NVME_SELF_TEST_LOG_LENGTH>(disk, device,
                                                    platform::disk::DiskRequest::NvmeSelfTestLog);
}

bool SendSelfTestCommand(platform::DiskBackend& disk, HANDLE device,
                         platform::disk::DiskRequest request)
{
    const auto answer = SendInPlace(disk, device, request);
    if (!answer)
        return false;
    DWORD status = 0;
    // memcpy reads the DWORD at its offset within the command structure without relying on the
    // buffer's alignment.
    std::memcpy(&status, answer->data() + offsetof(STORAGE_PROTOCOL_COMMAND, ReturnStatus),
                sizeof status);
    return status == STORAGE_PROTOCOL_STATUS_SUCCESS;
}

} // namespace nvme_requests
