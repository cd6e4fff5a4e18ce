#pragma once
// The attribute table of the "S.M.A.R.T. Values" tab, built from one drive report.

#include "ShownRow.h"
#include "mSMARTCall.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct AttributeTable {
    std::string Text;           // one 56-character line per row, CR LF between lines
    std::vector<ShownRow> Rows; // the rows in the order shown
    std::vector<std::string>
        ToolTips; // one per line: the row's temperature ("34 \u00B0C") or empty
};

// An ATA drive: one line and one row per attribute record, in report order; attributes whose id
// the name table does not know (NameUnknown) are left out of both. An NVMe drive:
// the rows of its health log (doc/nvme-rows.md), none when it refused the log.
AttributeTable BuildAttributeTable(const DriveReport& report);

// A temperature as a tooltip shows it ("34 \u00B0C"); empty without one.
std::string TemperatureToolTip(std::optional<std::int32_t> celsius);
