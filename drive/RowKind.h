#pragma once
// What a row of the attribute table stands for. The health rating and the drop check judge a
// row by its kind (monitor/): an ATA attribute by how far its normalised value fell towards its
// threshold, an NVMe figure by what the health log says it counts.

#include <cstdint>

enum class RowKind : std::uint8_t {
    Normalised,  // an ATA attribute's current value, falling towards its threshold
    WarningBits, // NVMe critical warning: each bit set is a failure the drive reports
    Spare,       // NVMe available spare (percent), with the spare threshold as its threshold
    LifeLeft,    // 100 - NVMe percentage used, never below 0
    ErrorCount,  // NVMe media errors and error-log entries: growth is a bad sign
    Temperature, // degrees Celsius: shown only
    UsageCount,  // hours, power cycles, unsafe shutdowns, data units: grow in normal use
};
