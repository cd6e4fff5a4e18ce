#pragma once
// Turning an NVMe drive's two answers into report fields: pure functions over the bytes the
// controller returned, whatever they hold, so that a saved drive decodes as a live one.

#include "mSMARTCall.h"
#include "mSMARTDef.h"

#include <span>

// Serial number, model and firmware from Identify Controller data, untrimmed, as the drive
// stores them (NVMe text is in reading order: no pairs to put right).
void DecodeNvmeIdentify(std::span<const BYTE, sizeof(NVME_IDENTIFY_CONTROLLER_DATA)> identify,
                        DriveReport& report);

// The SMART / Health Information log's figures; each 128-bit counter is held at 2^64 - 1.
NvmeHealth DecodeNvmeHealthLog(std::span<const BYTE, sizeof(NVME_HEALTH_INFO_LOG)> log);
