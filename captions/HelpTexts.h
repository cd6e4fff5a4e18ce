#pragma once
// The texts behind the help pictures Image1(0) to Image1(5), one per frame of the first tab.

#include <string_view>

inline constexpr std::string_view kHelpTitle = " Help";

// The text for help picture `index` (0 to 5); empty for any other index.
std::string_view HelpText(int index);
