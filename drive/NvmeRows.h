#pragma once
// An NVMe drive's health log as rows of the attribute table (doc/nvme-rows.md): each row's
// identifier is the byte offset of its field in the log.

#include "NvmeHealth.h"
#include "RowKind.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct NvmeRow {
    std::uint8_t Id = 0;
    std::string_view Name;
    std::optional<std::uint64_t> Current;  // none: the sensor gave no reading
    std::optional<std::uint8_t> Threshold; // the available spare's; no other row has one
    RowKind Kind = RowKind::UsageCount;

    friend bool operator==(const NvmeRow&, const NvmeRow&) = default;
};

// Critical warning, composite temperature, available spare, life left, power-on hours, power
// cycles, unsafe shutdowns, media and data-integrity errors, error-log entries, data units read
// and written, in that order.
std::vector<NvmeRow> NvmeHealthRows(const NvmeHealth& health);

// Whether a row of the health log goes by this name (no ATA attribute does).
bool IsNvmeRowName(std::string_view name);

// The row in the attribute table's layout; what the log has no figure for stays blank.
std::string FormatNvmeRowLine(const NvmeRow& row);
