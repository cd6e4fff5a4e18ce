#pragma once
// The names of the drive positions, as the window's option buttons, the drive sets and the
// console tools write them.

#include "DriverKit.h"

#include <array>
#include <string_view>

namespace platform {

inline constexpr std::array<std::string_view, kPositionCount> kPositionNames = {
    "Primary Master", "Primary Slave", "Secondary Master", "Secondary Slave"};

// The name of `position`; empty for a number off the positions.
constexpr std::string_view PositionName(int position)
{
    if (position < 0 || position >= kPositionCount)
        return {};
    return kPositionNames[static_cast<std::size_t>(position)];
}

} // namespace platform
