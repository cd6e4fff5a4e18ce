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
std::vector<std::string> CheckValueDrops(std::span<const std::string> savedLines,
                                         std::span<const ShownRow> rows);

// The warning box's text, its lines separated by CR LF.
std::string DropWarningText(std::span<const std::string> droppedNames);
