#pragma once
// Finding the attribute values that dropped since the last save, and the warning that lists
// them.

#include "Product.h"
#include "ShownRow.h"

#include <span>
#include <string>
#include <vector>

// The warning box's title: the KEMRO title after one blank.
inline const std::string kDropWarningTitle = std::string(" ") + kKemroTitle;

// The saved names, in file order, whose value dropped: saved line k ("NAME=value") against
// shown row k. A line counts as dropped when row k has the same name (exactly, case included)
// and a lower current value, and also whenever the comparison cannot be made: no row k, a line
// without "=" (its whole text is then the name), a value that is not a whole 16-bit number.
// An NVMe drive's rows and saved lines follow their own rule (doc/nvme-rows.md): a line counts
// only when row k has its name and that figure got worse (a warning bit appeared, the spare or
// life left fell, media errors or error-log entries grew); temperatures and counters that grow
// in normal use never count; a saved value that cannot be read counts for the rows that are
// compared, as for ATA rows; a line or row of the other kind never counts.
std::vector<std::string> CheckValueDrops(std::span<const std::string> savedLines,
                                         std::span<const ShownRow> rows);

// The warning box's text, its lines separated by CR LF.
std::string DropWarningText(std::span<const std::string> droppedNames);
