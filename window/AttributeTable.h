#pragma once
// The attribute table of the "S.M.A.R.T. Values" tab, built from one drive report.

#include "Form1State.h"
#include "mSMARTCall.h"

#include <string>
#include <vector>

struct AttributeTable {
    std::string Text;           // one 56-character line per row, CR LF between lines
    std::vector<ShownRow> Rows; // the rows in the order shown
};

// One line and one row per attribute record, in report order; attributes the name table does
// not know ("Unknown value" in their name) are left out of both.
AttributeTable BuildAttributeTable(const DriveReport& report);
