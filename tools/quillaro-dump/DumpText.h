#pragma once
// The dump tool's text for one position.

#include "mSMARTCall.h"

#include <string>
#include <string_view>

// "Primary Master : IDE Drive" and, for an IDE or NVMe drive, its identify fields, temperature
// and attribute or health-log lines.
std::string DumpText(std::string_view positionName, const DriveReport& report);

// A drive text as a terminal can show it: trimmed as the window shows it, any other
// unprintable byte shown as '?'.
std::string PrintableDriveText(std::string_view text);
