#pragma once
// Writing freedesktop.org desktop entries: the escaping of string values, the quoting of
// Exec command lines, and replacing an entry file in one step; and reading an entry's command
// line back.

#include "ReplaceFile.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::xdg {

// True when the text may be an entry value: valid UTF-8 (readers refuse a file with anything
// else) without a byte below 0x20 or DEL.
bool IsValueText(std::string_view text);

// A string value as written after "Key=": backslashes doubled, a leading or trailing blank as
// "\s". The text must pass IsValueText.
std::string EscapeString(std::string_view text);

// The Exec value that runs exactly these arguments (program first): each argument quoted
// as a whole, '%' doubled, then escaped as a string value.
std::string ExecValue(const std::vector<std::string>& arguments);

// "[Desktop Entry]" followed by one "Key=value" line per pair (values already escaped).
std::string EntryText(const std::vector<std::pair<std::string, std::string>>& keys);

// What the Exec key of the entry's [Desktop Entry] group runs, as a Run value's command line:
// each argument in double quotes, separated by blanks. Nothing for an entry without an Exec
// key, with an escape or quoting the format does not know, with a field code other than "%%",
// or with an argument that holds a double quote (no Run value can).
std::optional<std::string> EntryCommandLine(const std::vector<std::string>& entryLines);

// Entries are written whole through a temporary file and a rename, so a launcher never sees
// half an entry. Returns 0 or the errno of the step that failed.
using files::LongestReplaceableName;
using files::ReplaceFile;

} // namespace platform::xdg
