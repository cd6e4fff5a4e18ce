/*
 * Keeps the six help texts in a fixed array indexed by help picture number and returns one of them
 * by index.
 */
#include "HelpTexts.h"

#include <array>

namespace {

constexpr std::string_view kHealthBarText =
    "This program uses a unique algorithm to determine overall drive health,\r\n"
    "using a four color bar alert system: \r\n"
    "\r\n"
    "                      Green    -> Good\r\n"
    "                      Yellow    -> Fair\r\n"
    "                      Orange  -> Poor\r\n"
    "                      Red       -> Critical\r\n";

constexpr std::array<std::string_view, 6> kTexts{
    "Select HDD to actively monitor.",
    "Your HDD manufacturer. If incorrect, please inform program author.",
    kHealthBarText,
    "Volume information for all installed drives.",
    "Overall drive capacity, firmware and other information.",
    "Drive logical information.",
};

} // namespace

std::string_view HelpText(int index)
{
    // The negative check comes before the unsigned cast. Because of that, any index outside 0 to
    // 5, including negative ones, gives an empty view instead of reading past the array.
    if (index < 0 || static_cast<std::size_t>(index) >= kTexts.size())
        return {};
    return kTexts[static_cast<std::size_t>(index)];
}
