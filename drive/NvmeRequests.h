#pragma once
// The two queries an NVMe drive is read with: the storage driver's protocol-specific property
// query (IOCTL_STORAGE_QUERY_PROPERTY) asking for Identify Controller data and for the SMART /
// Health Information log. The driver builds the admin commands itself; nothing here can send
// the drive anything else.

#include "DiskBackend.h"
#include "mSMARTDef.h"

#include <optional>

namespace nvme_requests {

// Identify with CNS 1 (the controller); nothing when the driver refuses it or answers with
// less than the whole record.
std::optional<NvmeIdentifyData> IdentifyController(platform::DiskBackend& disk, HANDLE device);

// Get Log Page with log identifier 2, the whole 512 bytes; nothing when refused or short.
std::optional<NvmeHealthLog> ReadHealthLog(platform::DiskBackend& disk, HANDLE device);

} // namespace nvme_requests
