#pragma once
// One row as a 56-character line of the attribute table: id (3, right), a space, name (32,
// left), current value (3, right), six spaces, threshold (3, right), worst (8, right).

#include "mSMARTCall.h"

#include <string>
#include <string_view>

std::string FormatAttributeLine(const SmartAttribute& attribute);

// Column titles in the same layout, for text output that has no header labels above it.
std::string AttributeHeaderLine();

// The same layout for columns already in text. A current value wider than its column takes the
// room it needs from the end of the name column, whose text is cut to leave one space before
// the value; the line keeps its length and every other column its place.
std::string FormatRowLine(std::string_view id, std::string_view name, std::string_view current,
                          std::string_view threshold, std::string_view worst);
