#pragma once
// The capacity line of the drive display: the fixed volumes' total in gigabytes.

#include <cstdint>
#include <string>
#include <string_view>

// totalVolumeMB / 1000 in the general number form (shortest, up to 15 significant digits,
// no thousands separator) with the user's decimal separator, then " GB": 20480 gives
// "20.48 GB", 3000 gives "3 GB".
std::string CapacityText(std::int32_t totalVolumeMB, std::string_view decimalSeparator);
