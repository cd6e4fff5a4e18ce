#pragma once
// How smartctl names an ATA attribute and prints its raw value: the vendor attribute options
// ("-v ID,FORMAT[:BYTEORDER][,NAME[,HDD|SSD]]", smartctl(8)) that its drive database's entries
// carry, and the RAW_VALUE column each format prints.

#include "mSMARTCall.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

enum class RawFormat : std::uint8_t {
    Raw8, Raw16, Raw48, Hex48, Raw56, Hex56, Raw64, Hex64,
    Raw16OptRaw16, Raw16OptAvg16, Raw24OptRaw8, Raw24DivRaw24, Raw24DivRaw32,
    Sec2Hour, Min2Hour, HalfMin2Hour, Msec24Hour32, TempMinMax, Temp10x,
};

// Which drives a default name is for; on the other kind smartctl calls the attribute
// Unknown_SSD_Attribute or Unknown_HDD_Attribute.
enum class DriveKindOnly : std::uint8_t { Any, Hdd, Ssd };

struct AttributeDefinition {
    std::string Name; // empty: Unknown_Attribute
    RawFormat Format = RawFormat::Raw48;
    std::string ByteOrder; // empty: the format's own
    DriveKindOnly Only = DriveKindOnly::Any;
    // False where the byte order takes the normalised or worst byte into the raw value: that
    // byte then says nothing of the attribute's health.
    bool NormalisedCounts = true;
    bool WorstCounts = true;
    // Whose option set it: a later option of a lower source does not override it.
    std::uint8_t Source = 0;
};

// The sources of options, lowest first: the database's DEFAULT entry, then the drive's entry.
inline constexpr std::uint8_t kDefaultOptions = 1;
inline constexpr std::uint8_t kDriveOptions = 2;

using AttributeDefinitions = std::array<AttributeDefinition, 256>;

// Applies one "-v" argument ("9,minutes", "225,raw48,Host_Writes_32MiB", "N,raw64") to
// `definitions`; false, changing nothing, for one smartctl would refuse.
bool ApplyAttributeOption(std::string_view argument, std::uint8_t source,
                          AttributeDefinitions& definitions);

// The drive's rotation rate as IDENTIFY word 217 gives it: 1 for a solid-state drive, above 1
// a spinning one, 0 not reported.
std::string AttributeName(const AttributeDefinitions& definitions, std::uint8_t id,
                          std::uint16_t rotationRate);

// The attribute's RAW_VALUE column as smartctl prints it: "2016h+57m", "34 (Min/Max 20/45)".
std::string RawValueText(const AttributeDefinition& definition, const SmartAttribute& attribute);

// The number the column starts with, as an awk script reading smartctl's output takes it:
// "2016h+57m" gives "2016", "0x00000000002a" gives "42", "34.5" stays. "0" for none.
std::string LeadingNumber(std::string_view rawValueText);
