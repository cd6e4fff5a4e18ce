#include "NvmeRequests.h"

#include "NvmeQueries.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace nvme_requests {
namespace {

constexpr DWORD kSpecificDataAt = offsetof(STORAGE_PROPERTY_QUERY, AdditionalParameters);

// Sends one query in a buffer that holds the query and then the answer, and takes the data out
// of the answer when the descriptor says it is all there.
template <std::size_t Length>
std::optional<std::array<BYTE, Length>> QueryNvmeData(platform::DiskBackend& disk, HANDLE device,
                                                      platform::nvme::NvmeQuery query)
{
    constexpr DWORD bufferLength = NVME_QUERY_HEADER_LENGTH + Length;
    std::array<BYTE, bufferLength> buffer{};
    const platform::nvme::QueryHeader header = platform::nvme::QueryHeaderFor(query);
    std::copy(header.begin(), header.end(), buffer.begin());

    DWORD returned = 0;
    if (disk.DeviceIoControl(device, IOCTL_STORAGE_QUERY_PROPERTY, buffer.data(), bufferLength,
                             buffer.data(), bufferLength, returned) == 0)
        return std::nullopt;

    STORAGE_PROTOCOL_DATA_DESCRIPTOR answer{};
    std::memcpy(&answer, buffer.data(), sizeof answer);
    const STORAGE_PROTOCOL_SPECIFIC_DATA& given = answer.ProtocolSpecificData;
    const DWORD room = bufferLength - kSpecificDataAt; // from the specific data on
    if (answer.Version != sizeof answer || answer.Size != sizeof answer ||
        given.ProtocolDataOffset < sizeof given || given.ProtocolDataOffset > room ||
        given.ProtocolDataLength < Length || room - given.ProtocolDataOffset < Length)
        return std::nullopt;
    std::array<BYTE, Length> data;
    std::copy_n(buffer.begin() + kSpecificDataAt + given.ProtocolDataOffset, Length, data.begin());
    return data;
}

} // namespace

std::optional<NvmeIdentifyData> IdentifyController(platform::DiskBackend& disk, HANDLE device)
{
    return QueryNvmeData<sizeof(NVME_IDENTIFY_CONTROLLER_DATA)>(
        disk, device, platform::nvme::NvmeQuery::IdentifyController);
}

std::optional<NvmeHealthLog> ReadHealthLog(platform::DiskBackend& disk, HANDLE device)
{
    return QueryNvmeData<sizeof(NVME_HEALTH_INFO_LOG)>(disk, device,
                                                       platform::nvme::NvmeQuery::HealthLog);
}

} // namespace nvme_requests
