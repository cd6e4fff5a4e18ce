#pragma once
// The storage driver's protocol-specific query for an NVMe drive, seen from the driver's side:
// which of the two pages a query asks for, and the answer written where the query says. The
// simulated driver and the Linux back end answer it alike; the caller's side is NvmeQueries.h.

#include "DriverKit.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

// The two pages a drive is read for.
enum class NvmePage : std::uint8_t {
    IdentifyController = 1, // Identify, CNS 1
    HealthLog = 2,          // Get Log Page, the SMART / Health Information log (LID 2)
};

constexpr std::size_t PageLength(NvmePage page)
{
    return page == NvmePage::IdentifyController ? sizeof(NVME_IDENTIFY_CONTROLLER_DATA)
                                                : sizeof(NVME_HEALTH_INFO_LOG);
}

struct AskedNvmeQuery {
    NvmePage page = NvmePage::IdentifyController;
    STORAGE_PROTOCOL_SPECIFIC_DATA asked{}; // as the caller wrote it
};

// What the query at `in` asks for; nothing for a short buffer or any other property, protocol,
// identify structure or log.
std::optional<AskedNvmeQuery> ReadNvmeQuery(const void* in, DWORD inSize);

// Writes the descriptor and then `data` where the query asked for it and returns TRUE; FALSE,
// writing nothing, when there is no data or it does not fit the query or the buffer.
BOOL AnswerNvmeQuery(const AskedNvmeQuery& query, std::span<const BYTE> data, void* out,
                     DWORD outSize, DWORD& bytesReturned);
