#pragma once
// Which of a drive report's values the window lists, grades, saves and compares, and the row each
// becomes: the one choice shared by the window and the console check.

#include "NvmeRows.h"
#include "ShownRow.h"
#include "mSMARTCall.h"

#include <functional>
#include <vector>

// An ATA drive's first AttributeCount records, in report order, less those whose id the name
// table does not know (NameUnknown). None for an NVMe drive.
std::vector<std::reference_wrapper<const SmartAttribute>>
ShownAttributes(const DriveReport& report);

// An NVMe drive's health-log rows (doc/nvme-rows.md); none for an ATA drive or a drive that
// refused the log.
std::vector<NvmeRow> ShownNvmeRows(const DriveReport& report);

ShownRow ShownRowOf(const SmartAttribute& attribute);
ShownRow ShownRowOf(const NvmeRow& row);

// The rows of the drive's shown values, in the order shown.
std::vector<ShownRow> ShownRowsOf(const DriveReport& report);
