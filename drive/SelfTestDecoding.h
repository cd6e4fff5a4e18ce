#pragma once
// A drive's self-test records decoded to the shapes of SelfTest.h: for ATA the SMART READ DATA
// sector (capability, polling minutes, the test running) and the self-test log sector (SMART
// READ LOG 06h); for NVMe the Identify Controller data (capability) and the Device Self-test log
// (page 06h: the test running and the results). Pure functions over the bytes.

#include "DriverKit.h"
#include "SelfTest.h"

#include <optional>

// From SMART READ DATA: the off-line data collection capability (byte 367), the error logging
// capability (byte 370) and the polling minutes (bytes 372 to 376).
SelfTestCapability AtaSelfTestCapability(const Sector& smartData);

// From SMART READ DATA's self-test execution status (byte 363).
SelfTestProgress AtaSelfTestProgress(const Sector& smartData);

// The self-test log sector, newest entry first; nothing when its checksum is wrong or its index
// of the newest entry points outside the log.
std::optional<SelfTestLog> DecodeAtaSelfTestLog(const Sector& logSector);

// From Identify Controller: OACS bit 4 (Device Self-test) and EDSTT (the extended test's minutes).
SelfTestCapability NvmeSelfTestCapability(const NvmeIdentifyData& identify);

// From the Device Self-test log's first two bytes: the operation running and its completion.
SelfTestProgress NvmeSelfTestProgress(const NvmeSelfTestLog& log);

// The Device Self-test log's results, newest first, unused entries left out.
SelfTestLog DecodeNvmeSelfTestLog(const NvmeSelfTestLog& log);
