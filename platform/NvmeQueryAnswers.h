#pragma once
// The storage driver's protocol-specific query for an NVMe drive, seen from the driver's side:
// which of the two queries it holds, and the answer written where the query says. The
// simulated driver and the Linux back end answer it alike; the caller's side is NvmeQueries.h.

#include "DriverKit.h"
#include "NvmeQueries.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

struct AskedNvmeQuery {
    platform::nvme::NvmeQuery query = platform::nvme::NvmeQuery::IdentifyController;
    STORAGE_PROTOCOL_SPECIFIC_DATA asked{}; // as the caller wrote it
};

// What the query at `in` asks for; nothing for a short buffer or any other property, protocol,
// identify structure or log.
std::optional<AskedNvmeQuery> ReadNvmeQuery(const void* in, DWORD inSize);

// Writes the descriptor and then `data` where the query asked for it and returns TRUE; FALSE,
// writing nothing, when there is no data or it does not fit the query or the buffer.
BOOL AnswerNvmeQuery(const AskedNvmeQuery& query, std::span<const BYTE> data, void* out,
                     DWORD outSize, DWORD& bytesReturned);
