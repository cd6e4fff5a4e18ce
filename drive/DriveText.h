#pragma once
// The texts of a drive's identify data: stored with the two characters of each word swapped,
// padded with blanks or NULs.

#include <string>
#include <string_view>

// Exchanges the characters of every pair ("BA" gives "AB"); an odd last character becomes a
// space.
std::string SwapCharPairs(std::string_view text);

// The text as shown: up to its first NUL, as a label draws it, without blanks at both ends.
std::string TrimmedDriveText(std::string_view driveText);
