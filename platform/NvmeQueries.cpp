/*
 * Builds the exact input bytes of the two NVMe property queries and recognises them again by
 * comparing bytes. QueryIn rebuilds each candidate header with QueryHeaderFor, so building and
 * recognising always share one layout.
 */
#include "NvmeQueries.h"

#include <algorithm>
#include <cstring>

namespace platform::nvme {

QueryHeader QueryHeaderFor(NvmeQuery query)
{
    STORAGE_PROPERTY_QUERY property{};
    property.PropertyId = StorageAdapterProtocolSpecificProperty;
    property.QueryType = PropertyStandardQuery;
    STORAGE_PROTOCOL_SPECIFIC_DATA asked{};
    asked.ProtocolType = ProtocolTypeNvme;
    if (query == NvmeQuery::IdentifyController) {
        asked.DataType = NVMeDataTypeIdentify;
        asked.ProtocolDataRequestValue = NVME_IDENTIFY_CNS_CONTROLLER;
    } else {
        asked.DataType = NVMeDataTypeLogPage;
        asked.ProtocolDataRequestValue = NVME_LOG_PAGE_HEALTH_INFO;
    }
    // The offset counts from the start of the protocol-specific data, so the requested data begins
    // right after that record.
    asked.ProtocolDataOffset = sizeof asked;
    asked.ProtocolDataLength = DataLength(query);

    // Only the fixed part of the property query is copied, because its AdditionalParameters field
    // is where the protocol-specific data is placed.
    constexpr std::size_t specificDataAt = offsetof(STORAGE_PROPERTY_QUERY, AdditionalParameters);
    QueryHeader header{};
    std::memcpy(header.data(), &property, specificDataAt);
    std::memcpy(header.data() + specificDataAt, &asked, sizeof asked);
    return header;
}

std::optional<NvmeQuery> QueryIn(const void* inBuffer, DWORD inBufferSize)
{
    if (inBuffer == nullptr || inBufferSize < NVME_QUERY_HEADER_LENGTH)
        return std::nullopt;
    const auto* given = static_cast<const BYTE*>(inBuffer);
    for (const NvmeQuery query : {NvmeQuery::IdentifyController, NvmeQuery::HealthLog}) {
        const QueryHeader header = QueryHeaderFor(query);
        // The match is byte for byte, so a header differing in any field, such as a device rather
        // than an adapter property, is no match.
        if (std::equal(header.begin(), header.end(), given))
            return query;
    }
    return std::nullopt;
}

} // namespace platform::nvme
