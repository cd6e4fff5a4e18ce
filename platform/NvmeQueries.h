#pragma once
// The two NVMe queries a drive read is made of, as the storage driver's protocol-specific
// property query (IOCTL_STORAGE_QUERY_PROPERTY) carries them: Identify Controller (CNS 1) and
// the SMART / Health Information log (log identifier 2). The driver builds the admin commands
// itself, so these two records are all a caller can ask an NVMe drive for. Pure functions over
// the driver kit's records, shared by the program that asks and the disk service that checks.

#include "DriverKit.h"

#include <array>
#include <cstdint>
#include <optional>

namespace platform::nvme {

// Numbered as the Linux NVMe helper's requests carry them.
enum class NvmeQuery : std::uint8_t {
    IdentifyController = 1, // NVMeDataTypeIdentify, CNS 1: 4096 bytes
    HealthLog = 2,          // NVMeDataTypeLogPage, log identifier 2: 512 bytes
};

// The bytes the query reads.
constexpr DWORD DataLength(NvmeQuery query)
{
    return query == NvmeQuery::IdentifyController ? sizeof(NVME_IDENTIFY_CONTROLLER_DATA)
                                                  : sizeof(NVME_HEALTH_INFO_LOG);
}

// The query's one buffer, in and out: the header, then room for the data.
constexpr DWORD QueryBufferLength(NvmeQuery query)
{
    return NVME_QUERY_HEADER_LENGTH + DataLength(query);
}

// The property query and its protocol-specific data, asking for the data right after them.
using QueryHeader = std::array<BYTE, NVME_QUERY_HEADER_LENGTH>;
QueryHeader QueryHeaderFor(NvmeQuery query);

// Which of the two queries an input buffer holds, byte for byte as QueryHeaderFor writes it;
// nothing for any other property query or a buffer shorter than the header.
std::optional<NvmeQuery> QueryIn(const void* inBuffer, DWORD inBufferSize);

} // namespace platform::nvme
