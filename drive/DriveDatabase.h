#pragma once
// smartctl's drive database (drivedb.h), read at run time: its entries, and what the entry that
// matches a drive says of it. Its header comment documents the format: each entry is a C
// initialiser of five strings,
//
//   { "model family", "model regex", "firmware regex", "warning", "presets" },
//
// the regular expressions POSIX extended, each matching the whole text; the presets smartctl's
// "-v" and "-F" options. The first entry that matches wins. Entries whose family starts with '$'
// or "USB:", and the "VERSION" and "DEFAULT" entries, describe no drive; DEFAULT's presets are
// the names and formats every drive starts from.

#include "RawValueFormats.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct DriveDatabaseEntry {
    std::string ModelFamily;
    std::string ModelPattern;
    std::string FirmwarePattern; // empty: any firmware
    std::string Warning;
    std::string Presets;

    friend bool operator==(const DriveDatabaseEntry&, const DriveDatabaseEntry&) = default;
};

// The entries of the file's text in order; nothing when the text strays from the format (a
// string not closed, an entry without its five strings, anything outside the entries but
// comments).
std::optional<std::vector<DriveDatabaseEntry>> ParseDriveDatabase(std::string_view text);

// What the database says of one drive.
struct DriveDescription {
    std::string ModelFamily; // empty when no entry matched
    std::string Warning;     // the entry's firmware warning, if any
    AttributeDefinitions Definitions;
    std::uint16_t RotationRate = 0; // IDENTIFY word 217: 1 a solid-state drive, 0 unknown

    std::string NameOf(std::uint8_t id) const { return AttributeName(Definitions, id, RotationRate); }
};

class DriveDatabase {
public:
    explicit DriveDatabase(std::vector<DriveDatabaseEntry> entries);
    ~DriveDatabase();
    DriveDatabase(DriveDatabase&&) noexcept;
    DriveDatabase& operator=(DriveDatabase&&) noexcept;

    // The drive by its model and firmware texts, trimmed as smartctl trims them. An entry whose
    // expression does not compile never matches.
    DriveDescription Describe(std::string_view model, std::string_view firmware,
                              std::uint16_t rotationRate) const;

    std::size_t EntryCount() const;

private:
    struct Patterns;
    std::vector<DriveDatabaseEntry> entries_;
    AttributeDefinitions defaults_;
    std::unique_ptr<Patterns> patterns_; // compiled as a lookup first needs them
};

// The names and formats Quillaro uses without the database: smartctl's defaults for the
// identifiers (SmartctlAttributes.h).
DriveDescription BuiltinDescription(std::uint16_t rotationRate);

// Applies an entry's presets; options other than "-v" are not about attributes and are left.
void ApplyPresets(std::string_view presets, std::uint8_t source, AttributeDefinitions& definitions);
