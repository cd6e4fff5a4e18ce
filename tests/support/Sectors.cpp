/*
 * Builds the sector images a simulated drive answers with: an identify sector of little-endian
 * words and pair-swapped ATA strings, and value and threshold tables of 12-byte entries starting
 * after a revision byte. Three such sectors are then packed into a present drive, and the drive is
 * placed in a drive set.
 */
#include "Sectors.h"

#include <algorithm>

namespace test_support {
namespace {

// Pads or cuts the text to `length`, then swaps each byte pair: "AB" is stored as 'B' then 'A'.
void PutAtaString(Sector& sector, std::size_t offset, std::size_t length, std::string text)
{
    text.resize(length, ' ');
    for (std::size_t i = 0; i < length; i += 2) {
        sector[offset + i] = static_cast<std::uint8_t>(text[i + 1]);
        sector[offset + i + 1] = static_cast<std::uint8_t>(text[i]);
    }
}

// Word n occupies bytes 2n and 2n+1, low byte first: heads 16 in word 3 gives byte 6 = 0x10 and
// byte 7 = 0.
void PutWord(Sector& sector, std::size_t word, std::uint16_t value)
{
    sector[2 * word] = static_cast<std::uint8_t>(value & 0xFF);
    sector[2 * word + 1] = static_cast<std::uint8_t>(value >> 8);
}

// Entry 0 starts at byte 2 and entry 1 at byte 14; bytes 0 and 1 precede the table.
std::uint8_t* Entry(Sector& sector, std::size_t index)
{
    return sector.data() + 2 + 12 * index;
}

} // namespace

Sector IdentifySector(const IdentifyFields& fields)
{
    Sector sector{};
    PutWord(sector, 1, fields.cylinders);
    PutWord(sector, 3, fields.heads);
    PutWord(sector, 6, fields.sectorsPerTrack);
    PutAtaString(sector, 20, 20, fields.serial);
    PutAtaString(sector, 46, 8, fields.firmware);
    PutAtaString(sector, 54, 40, fields.model);
    return sector;
}

Sector ValuesSector(const std::vector<ValueEntry>& entries)
{
    Sector sector{};
    sector[0] = 0x10; // revision
    for (std::size_t i = 0; i < entries.size(); ++i) {
        std::uint8_t* entry = Entry(sector, i);
        entry[0] = entries[i].id;
        entry[1] = static_cast<std::uint8_t>(entries[i].flags & 0xFF);
        entry[2] = static_cast<std::uint8_t>(entries[i].flags >> 8);
        entry[3] = entries[i].current;
        entry[4] = entries[i].worst;
        // Only the low six bytes of `raw` are stored, low byte first; its top two bytes are
        // dropped.
        for (std::size_t byte = 0; byte < 6; ++byte)
            entry[5 + byte] = static_cast<std::uint8_t>(entries[i].raw >> (8 * byte));
        entry[11] = 0x5A; // reserved: only some raw formats of smartctl's take it in
    }
    return sector;
}

Sector ThresholdsSector(const std::vector<ThresholdEntry>& entries)
{
    Sector sector{};
    sector[0] = 0x10;
    for (std::size_t i = 0; i < entries.size(); ++i) {
        Entry(sector, i)[0] = entries[i].id;
        Entry(sector, i)[1] = entries[i].threshold;
    }
    return sector;
}

platform::sim::SimulatedPosition Drive(const Sector& identify, const Sector& values,
                                       const Sector& thresholds)
{
    platform::sim::SimulatedPosition drive;
    drive.present = true;
    drive.identify = identify;
    drive.values = values;
    drive.thresholds = thresholds;
    return drive;
}

platform::sim::DriveSet SetWith(int slot, const platform::sim::SimulatedPosition& drive,
                                DWORD platformId)
{
    platform::sim::DriveSet set;
    set.platformId = platformId;
    // Only the position at `slot` is set; the other positions keep their default values.
    set.positions[static_cast<std::size_t>(slot)] = drive;
    return set;
}

} // namespace test_support
