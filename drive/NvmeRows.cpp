/*
 * Turns a decoded NVMe health record into rows of the attribute table and prints a row in the
 * table's line layout. NvmeHealthRows fixes the rows, their order and kinds, and each row's Id,
 * which is the byte offset of its field in NVME_HEALTH_INFO_LOG. IsNvmeRowName reuses that one
 * list for its names alone, and FormatNvmeRowLine hands a row to FormatRowLine.
 */
#include "NvmeRows.h"

#include "AttributeLine.h"
#include "Temperature.h"
#include "mSMARTDef.h"

#include <algorithm>
#include <cstddef>

namespace {

// Narrows an offsetof result to a row Id with no check, so a field at byte 256 or later would
// wrap.
constexpr std::uint8_t Offset(std::size_t offset)
{
    return static_cast<std::uint8_t>(offset);
}

constexpr std::uint64_t kFullLife = 100;

// An absent figure prints as an empty column, not as 0.
std::string NumberText(const std::optional<std::uint64_t>& value)
{
    return value ? std::to_string(*value) : std::string();
}

} // namespace

std::vector<NvmeRow> NvmeHealthRows(const NvmeHealth& health)
{
    using Log = NVME_HEALTH_INFO_LOG;
    // When no Celsius figure comes back, the temperature row's Current stays empty and prints
    // blank.
    const std::optional<std::int32_t> celsius =
        CelsiusFromKelvin(health.CompositeTemperatureKelvin);
    const std::optional<std::uint64_t> temperature =
        celsius ? std::optional(static_cast<std::uint64_t>(*celsius)) : std::nullopt;
    // Clamps before subtracting, since a drive may report more than 100 percent used: 7 gives 93,
    // and 120 gives 0 rather than a wrapped unsigned value.
    const std::uint64_t lifeLeft =
        kFullLife - std::min<std::uint64_t>(health.PercentageUsed, kFullLife);
    // The life-left row takes the offset of PercentageUsed, the field it is derived from.
    return {
        {Offset(offsetof(Log, CriticalWarning)), "CRITICAL WARNING", health.CriticalWarning,
         std::nullopt, RowKind::WarningBits},
        {Offset(offsetof(Log, Temperature)), "COMPOSITE TEMPERATURE", temperature, std::nullopt,
         RowKind::Temperature},
        {Offset(offsetof(Log, AvailableSpare)), "AVAILABLE SPARE", health.AvailableSpare,
         health.AvailableSpareThreshold, RowKind::Spare},
        {Offset(offsetof(Log, PercentageUsed)), "LIFE LEFT", lifeLeft, std::nullopt,
         RowKind::LifeLeft},
        {Offset(offsetof(Log, PowerOnHours)), "POWER ON HOURS", health.PowerOnHours, std::nullopt,
         RowKind::UsageCount},
        {Offset(offsetof(Log, PowerCycle)), "POWER CYCLES", health.PowerCycles, std::nullopt,
         RowKind::UsageCount},
        {Offset(offsetof(Log, UnsafeShutdowns)), "UNSAFE SHUTDOWNS", health.UnsafeShutdowns,
         std::nullopt, RowKind::UsageCount},
        {Offset(offsetof(Log, MediaErrors)), "MEDIA/DATA INTEGRITY ERRORS", health.MediaErrors,
         std::nullopt, RowKind::ErrorCount},
        {Offset(offsetof(Log, ErrorInfoLogEntryCount)), "ERROR LOG ENTRIES", health.ErrorLogEntries,
         std::nullopt, RowKind::ErrorCount},
        {Offset(offsetof(Log, DataUnitRead)), "DATA UNITS READ", health.DataUnitsRead, std::nullopt,
         RowKind::UsageCount},
        {Offset(offsetof(Log, DataUnitWritten)), "DATA UNITS WRITTEN", health.DataUnitsWritten,
         std::nullopt, RowKind::UsageCount},
    };
}

bool IsNvmeRowName(std::string_view name)
{
    // The figures of a default record are never looked at; only the names are compared.
    const std::vector<NvmeRow> rows = NvmeHealthRows(NvmeHealth{});
    return std::any_of(rows.begin(), rows.end(),
                       [name](const NvmeRow& row) { return row.Name == name; });
}

std::string FormatNvmeRowLine(const NvmeRow& row)
{
    // Widened only so NumberText can print it; a row with no threshold prints that column blank.
    const std::optional<std::uint64_t> threshold =
        row.Threshold ? std::optional<std::uint64_t>(*row.Threshold) : std::nullopt;
    // The Id prints as its decimal offset; the last column is always empty.
    return FormatRowLine(std::to_string(row.Id), row.Name, NumberText(row.Current),
                         NumberText(threshold), "");
}
