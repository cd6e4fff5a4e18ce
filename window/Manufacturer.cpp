/*
 * Recognises a drive's maker from its model text: the text is lower-cased, then searched for each
 * maker's word in table order. The first hit gives that maker's caption record, and no hit gives
 * the Unknown record.
 */
#include "Manufacturer.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Tested in this order; the first match wins.
constexpr std::array<ManufacturerCaption, 8> kMakers{{
    {"maxtor", "Maxtor", 20, 500, 435},
    {"seagate", "Seagate", 20, 500, 435},
    {"quantum", "Quantum", 20, 500, 435},
    {"fujitsu", "Fujitsu", 20, 500, 435},
    {"ibm", "IBM", 20, 500, 435},
    {"western", " Western Digital", 20, 280, 895},
    {"hitachi", "Hitachi", 20, 500, 435},
    {"conner", " Conner Peripherals", 16, 325, 895},
}};

constexpr ManufacturerCaption kUnknown{"", "Unknown", 20, 500, 435};

// Only A to Z are changed, so bytes outside ASCII pass through as they are, whatever the locale.
std::string LowerCase(std::string_view text)
{
    std::string lower(text);
    std::transform(lower.begin(), lower.end(), lower.begin(), [](char c) {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return lower;
}

} // namespace

const ManufacturerCaption& RecogniseManufacturer(std::string_view modelText)
{
    const std::string lower = LowerCase(modelText);
    for (const ManufacturerCaption& maker : kMakers)
        if (lower.find(maker.SearchWord) != std::string::npos)
            return maker;
    return kUnknown;
}
