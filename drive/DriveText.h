#pragma once
// The texts of a drive: the name of its kind, and the texts of its identify data, stored with
// the two characters of each word swapped, padded with blanks or NULs.

#include "mSMARTCall.h"

#include <string>
#include <string_view>

// "IDE Drive", "ATAPI Drive", "NVMe Drive" or "Not Installed", as the drive line ends.
std::string_view DriveKindText(DriveKind kind);

// Exchanges the characters of every pair ("BA" gives "AB"); an odd last character becomes a
// space.
std::string SwapCharPairs(std::string_view text);

// The text as shown: up to its first NUL, as a label draws it, without blanks at both ends.
std::string TrimmedDriveText(std::string_view driveText);

// A drive text as a terminal or the journal can take it: trimmed as the window shows it, any
// other byte that is not printable ASCII shown as '?', so that no drive's text can end a line,
// start a journal priority or steer a terminal.
std::string PrintableDriveText(std::string_view driveText);
