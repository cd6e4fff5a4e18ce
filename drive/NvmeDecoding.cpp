/*
 * Decodes NVMe answers into report fields at the offsets of the platform's controller and
 * health-log structures. The spans have fixed extents equal to those structures, so every offset
 * read lies inside them. Text is copied byte for byte. Each 128-bit counter becomes a 64-bit
 * number, held at the maximum when its high half is in use.
 */
#include "NvmeDecoding.h"

#include <cstddef>
#include <limits>

namespace {

constexpr std::size_t kCounterLength = 16;

std::string IdentifyText(std::span<const BYTE> identify, std::size_t offset, std::size_t length)
{
    const auto text = identify.subspan(offset, length);
    // The text is not pair-swapped and not trimmed; trailing padding stays.
    return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// A 128-bit little-endian counter; one past 64 bits reads as the largest 64-bit number.
std::uint64_t Counter(std::span<const BYTE> log, std::size_t offset)
{
    const auto bytes = log.subspan(offset, kCounterLength);
    // Bytes 8 to 15 are the high half; any nonzero byte there means the value does not fit.
    for (std::size_t i = 8; i < kCounterLength; ++i)
        if (bytes[i] != 0)
            return std::numeric_limits<std::uint64_t>::max();
    std::uint64_t value = 0;
    // Bytes are read from 7 down to 0, so bytes 0x10, 0x27 and then zeros give 0x2710 = 10000.
    for (std::size_t i = 8; i-- > 0;)
        value = value << 8 | bytes[i];
    return value;
}

} // namespace

void DecodeNvmeIdentify(std::span<const BYTE, sizeof(NVME_IDENTIFY_CONTROLLER_DATA)> identify,
                        DriveReport& report)
{
    using Identify = NVME_IDENTIFY_CONTROLLER_DATA;
    report.SerialNumber = IdentifyText(identify, offsetof(Identify, SN), sizeof Identify::SN);
    report.Model = IdentifyText(identify, offsetof(Identify, MN), sizeof Identify::MN);
    report.Firmware = IdentifyText(identify, offsetof(Identify, FR), sizeof Identify::FR);
}

NvmeHealth DecodeNvmeHealthLog(std::span<const BYTE, sizeof(NVME_HEALTH_INFO_LOG)> log)
{
    using Log = NVME_HEALTH_INFO_LOG;
    constexpr std::size_t temperature = offsetof(Log, Temperature);
    NvmeHealth health;
    health.CriticalWarning = log[offsetof(Log, CriticalWarning)];
    // A 16-bit little-endian value: bytes 0x3B, 0x01 give 315 K.
    health.CompositeTemperatureKelvin =
        static_cast<std::uint16_t>(log[temperature] | log[temperature + 1] << 8);
    health.AvailableSpare = log[offsetof(Log, AvailableSpare)];
    health.AvailableSpareThreshold = log[offsetof(Log, AvailableSpareThreshold)];
    health.PercentageUsed = log[offsetof(Log, PercentageUsed)];
    health.DataUnitsRead = Counter(log, offsetof(Log, DataUnitRead));
    health.DataUnitsWritten = Counter(log, offsetof(Log, DataUnitWritten));
    health.PowerCycles = Counter(log, offsetof(Log, PowerCycle));
    health.PowerOnHours = Counter(log, offsetof(Log, PowerOnHours));
    health.UnsafeShutdowns = Counter(log, offsetof(Log, UnsafeShutdowns));
    health.MediaErrors = Counter(log, offsetof(Log, MediaErrors));
    health.ErrorLogEntries = Counter(log, offsetof(Log, ErrorInfoLogEntryCount));
    return health;
}
