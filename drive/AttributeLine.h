#pragma once
// One attribute as a 56-character line of the attribute table: id (3, right), a space,
// name (32, left), current value (3, right), six spaces, threshold (3, right), worst (8, right).

#include "mSMARTCall.h"

#include <string>

std::string FormatAttributeLine(const SmartAttribute& attribute);

// Column titles in the same layout, for text output that has no header labels above it.
std::string AttributeHeaderLine();
