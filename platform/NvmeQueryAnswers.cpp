/*
 * Reads a protocol-specific NVMe property query from the driver's side and writes its answer.
 * ReadNvmeQuery keeps the caller's protocol-specific data, so AnswerNvmeQuery can honour its
 * offset and length and echo it in the descriptor.
 */
#include "NvmeQueryAnswers.h"

#include <cstring>

namespace {

using platform::nvme::NvmeQuery;

constexpr DWORD kSpecificDataAt = offsetof(STORAGE_PROPERTY_QUERY, AdditionalParameters);

} // namespace

std::optional<AskedNvmeQuery> ReadNvmeQuery(const void* in, DWORD inSize)
{
    if (in == nullptr || inSize < NVME_QUERY_HEADER_LENGTH)
        return std::nullopt;
    STORAGE_PROPERTY_QUERY property{};
    AskedNvmeQuery query;
    std::memcpy(&property, in, kSpecificDataAt);
    std::memcpy(&query.asked, static_cast<const BYTE*>(in) + kSpecificDataAt, sizeof query.asked);
    const STORAGE_PROTOCOL_SPECIFIC_DATA& asked = query.asked;
    // Adapter and device properties are both accepted, unlike QueryIn's byte match; any other
    // query type, property or protocol yields nothing.
    if (property.QueryType != PropertyStandardQuery ||
        (property.PropertyId != StorageAdapterProtocolSpecificProperty &&
         property.PropertyId != StorageDeviceProtocolSpecificProperty) ||
        asked.ProtocolType != ProtocolTypeNvme)
        return std::nullopt;
    if (asked.DataType == NVMeDataTypeIdentify &&
        asked.ProtocolDataRequestValue == NVME_IDENTIFY_CNS_CONTROLLER)
        query.query = NvmeQuery::IdentifyController;
    else if (asked.DataType == NVMeDataTypeLogPage &&
             asked.ProtocolDataRequestValue == NVME_LOG_PAGE_HEALTH_INFO)
        query.query = NvmeQuery::HealthLog;
    else
        return std::nullopt;
    return query;
}

BOOL AnswerNvmeQuery(const AskedNvmeQuery& query, std::span<const BYTE> data, void* out,
                     DWORD outSize, DWORD& bytesReturned)
{
    const STORAGE_PROTOCOL_SPECIFIC_DATA& asked = query.asked;
    if (out == nullptr || outSize < NVME_QUERY_HEADER_LENGTH || data.empty())
        return FALSE;
    // Counts the bytes from where the protocol-specific data starts, the point the caller's offset
    // is measured from.
    const DWORD room = outSize - kSpecificDataAt;
    // The offset is tested against room before room minus offset is taken, so the subtraction
    // cannot wrap. Example: with offset sizeof asked and a 512-byte health log, outSize must be at
    // least kSpecificDataAt plus sizeof asked plus 512, and bytesReturned comes out exactly that.
    if (asked.ProtocolDataOffset < sizeof asked || asked.ProtocolDataOffset > room ||
        asked.ProtocolDataLength < data.size() || room - asked.ProtocolDataOffset < data.size())
        return FALSE;

    STORAGE_PROTOCOL_DATA_DESCRIPTOR answer{};
    answer.Version = sizeof answer;
    answer.Size = sizeof answer;
    answer.ProtocolSpecificData = asked;
    // The echoed length is that of the data written, which may be less than the length the caller
    // allowed.
    answer.ProtocolSpecificData.ProtocolDataLength = static_cast<DWORD>(data.size());
    auto* bytes = static_cast<BYTE*>(out);
    std::memcpy(bytes, &answer, sizeof answer);
    std::memcpy(bytes + kSpecificDataAt + asked.ProtocolDataOffset, data.data(), data.size());
    bytesReturned = kSpecificDataAt + asked.ProtocolDataOffset + static_cast<DWORD>(data.size());
    return TRUE;
}
