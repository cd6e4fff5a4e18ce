// smartctl's drive database as the check and the dump read it: the file's text into entries,
// each entry's presets into attribute definitions, and every raw value format over one record.
// (The entries' regular expressions are the C library's to compile and are not fuzzed.)

#include "DriveDatabase.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text = AsText(data, size);
    // A record whose bytes differ, so that each format's choice of bytes shows.
    const SmartAttribute record{9, "", 97, 20, 95, 0x32, 0x0000'1234'5678'9abc, 0xde};

    AttributeDefinitions definitions;
    ApplyPresets(text, kDriveOptions, definitions); // the input as one entry's presets
    if (const auto entries = ParseDriveDatabase(text)) {
        for (const DriveDatabaseEntry& entry : *entries)
            ApplyPresets(entry.Presets, kDefaultOptions, definitions);
    }
    for (std::size_t id = 1; id < definitions.size(); ++id) {
        const std::string raw = RawValueText(definitions[id], record);
        Require(!raw.empty(), "every format prints something");
        const std::string number = LeadingNumber(raw);
        Require(!number.empty(), "every raw value starts with a number, 0 for none");
        AttributeName(definitions, static_cast<std::uint8_t>(id),
                      static_cast<std::uint16_t>(id % 3));
    }
    return 0;
}
