#pragma once
// The queries an NVMe drive is read with: the storage driver's protocol-specific property query
// (IOCTL_STORAGE_QUERY_PROPERTY) asking for Identify Controller data, the SMART / Health
// Information log and the Device Self-test log; the driver builds those admin commands itself.
// And the one command passed through as it is (IOCTL_STORAGE_PROTOCOL_COMMAND): Device
// Self-test, which starts or aborts the drive's own test.

#include "DiskBackend.h"
#include "DiskRequest.h"
#include "mSMARTDef.h"

#include <optional>

namespace nvme_requests {

// Identify with CNS 1 (the controller); nothing when the driver refuses it or answers with
// less than the whole record.
std::optional<NvmeIdentifyData> IdentifyController(platform::DiskBackend& disk, HANDLE device);

// Get Log Page with log identifier 2, the whole 512 bytes; nothing when refused or short.
std::optional<NvmeHealthLog> ReadHealthLog(platform::DiskBackend& disk, HANDLE device);

// Get Log Page with log identifier 6, the whole 564 bytes; nothing when refused or short.
std::optional<NvmeSelfTestLog> ReadSelfTestLog(platform::DiskBackend& disk, HANDLE device);

// Sends a Device Self-test request (NvmeStartShortSelfTest, NvmeStartExtendedSelfTest,
// NvmeAbortSelfTest); false when the driver refuses the call, its reason in the back end's
// GetLastError, or reports the command unsuccessful.
bool SendSelfTestCommand(platform::DiskBackend& disk, HANDLE device,
                         platform::disk::DiskRequest request);

} // namespace nvme_requests
