#pragma once
// One row of the window's attribute table as kept for rating, saving, the drop check and the
// report.

#include "RowKind.h"

#include <cstdint>
#include <optional>
#include <string>

struct ShownRow {
    std::string Name;
    std::int16_t CurrentValue = 0; // an ATA attribute's normalised value
    std::int16_t Threshold = 0;    // an ATA attribute's, or an NVMe available spare's
    RowKind Kind = RowKind::Normalised;
    // An NVMe row's figure at full width (counters held at 2^64 - 1); none for a temperature
    // the sensor gave no reading for.
    std::optional<std::uint64_t> Figure{};

    friend bool operator==(const ShownRow&, const ShownRow&) = default;
};

// The row's current value as the table, the state file and the report write it: an ATA
// attribute's normalised value, an NVMe figure in decimal, nothing for a missing reading.
inline std::string CurrentValueText(const ShownRow& row)
{
    if (row.Kind == RowKind::Normalised)
        return std::to_string(row.CurrentValue);
    return row.Figure ? std::to_string(*row.Figure) : std::string();
}
