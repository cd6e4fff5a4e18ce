#pragma once
// Case-insensitive comparison for the ASCII names of devices and drive positions.

#include <algorithm>
#include <cctype>
#include <string_view>

namespace platform::sim {

inline bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return std::tolower(static_cast<unsigned char>(x)) ==
               std::tolower(static_cast<unsigned char>(y));
    });
}

} // namespace platform::sim
