#pragma once
// An NVMe drive's SMART / Health Information log, decoded: the figures Quillaro shows and
// watches. The log's 128-bit counters are kept as 64-bit numbers, held at 2^64 - 1 when a
// counter exceeds it.

#include <cstdint>

struct NvmeHealth {
    std::uint8_t CriticalWarning = 0;             // bit 0 spare, 1 temperature, 2 reliability,
                                                  // 3 read-only, 4 volatile-memory backup
    std::uint16_t CompositeTemperatureKelvin = 0; // 0: the sensor gave no reading
    std::uint8_t AvailableSpare = 0;              // percent of the spare capacity left
    std::uint8_t AvailableSpareThreshold = 0;     // percent; below it the drive warns
    std::uint8_t PercentageUsed = 0;              // of the rated endurance; may pass 100
    std::uint64_t DataUnitsRead = 0;              // thousands of 512-byte units
    std::uint64_t DataUnitsWritten = 0;
    std::uint64_t PowerCycles = 0;
    std::uint64_t PowerOnHours = 0;
    std::uint64_t UnsafeShutdowns = 0;
    std::uint64_t MediaErrors = 0; // media and data-integrity errors
    std::uint64_t ErrorLogEntries = 0;

    friend bool operator==(const NvmeHealth&, const NvmeHealth&) = default;
};
