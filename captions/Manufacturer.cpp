/*
 * Lower-cases the model text once, then looks for each maker's search word in table order. It
 * returns a reference to a static entry, so the caller can keep that reference.
 */
#include "Manufacturer.h"

#include "AsciiCase.h"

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

// Returned when no search word occurs; its own empty search word is never searched for.
constexpr ManufacturerCaption kUnknown{"", "Unknown", 20, 500, 435};

} // namespace

const ManufacturerCaption& RecogniseManufacturer(std::string_view modelText)
{
    const std::string lower = AsciiLowerCase(modelText);
    for (const ManufacturerCaption& maker : kMakers)
        if (lower.find(maker.SearchWord) != std::string::npos)
            return maker;
    return kUnknown;
}
