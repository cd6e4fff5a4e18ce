#pragma once
// smartctl's default names for S.M.A.R.T. attribute identifiers, and how its RAW_VALUE column
// reads the raw bytes for each: what quillaro-check and quillaro-dump fall back on when
// smartctl's drive database (DriveDatabase.h) cannot be read. They differ from the window's own
// names (AttributeNames).

#include "mSMARTCall.h"

#include <cstdint>
#include <string_view>

// How the raw value's leading number comes out of the six raw bytes.
enum class RawValueLayout : std::uint8_t {
    Raw48,   // all six bytes
    Low24,   // bytes 0-2 (the rest is shown apart, in brackets)
    Low16,   // bytes 0-1
    LowByte, // byte 0: the current temperature, the rest being minimum and maximum
};

struct SmartctlAttribute {
    std::uint8_t Id = 0;
    std::string_view Name;
    RawValueLayout Layout = RawValueLayout::Raw48;
};

// The entry for `id`; for an identifier smartctl has no default for, "Unknown_Attribute" with
// all six bytes.
SmartctlAttribute FindSmartctlAttribute(std::uint8_t id);
