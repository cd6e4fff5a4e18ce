#pragma once
// Which of a drive report's attributes the window lists, grades, saves and compares: the one
// choice shared by the window and the console check.

#include "ShownRow.h"
#include "mSMARTCall.h"

#include <functional>
#include <vector>

// The report's first AttributeCount records, in report order, less those the window's name
// table does not know ("Unknown value" in their name).
std::vector<std::reference_wrapper<const SmartAttribute>>
ShownAttributes(const DriveReport& report);

// The rows of those attributes.
std::vector<ShownRow> ShownRowsOf(const DriveReport& report);
