/*
 * Writes the gigabyte figure with std::to_chars, then copies it one character at a time so that
 * its '.' becomes the user's decimal separator. Dividing by 1000.0 keeps the fraction: 20480 gives
 * 20.48.
 */
#include "CapacityText.h"

#include <array>
#include <charconv>

std::string CapacityText(std::int32_t totalVolumeMB, std::string_view decimalSeparator)
{
    const double gigabytes = totalVolumeMB / 1000.0;
    std::array<char, 32> digits{};
    const auto end = std::to_chars(digits.data(), digits.data() + digits.size(), gigabytes,
                                   std::chars_format::general, 15)
                         .ptr;
    std::string text;
    for (const char* c = digits.data(); c != end; ++c) {
        if (*c == '.')
            text += decimalSeparator;
        else
            text += *c;
    }
    return text + " GB";
}
