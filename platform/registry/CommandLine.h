#pragma once
// The command lines that Run values hold, as Windows reads them.

#include <string>
#include <string_view>
#include <vector>

namespace platform::registry {

// Splits a command line into words: blanks separate words, a double-quoted part keeps its
// blanks, the quotes themselves are dropped.
std::vector<std::string> SplitCommandLine(std::string_view commandLine);

} // namespace platform::registry
