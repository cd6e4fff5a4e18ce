#pragma once
// Builders for the sectors a simulated drive answers with, written the way a drive stores
// them, so tests state their drives in a line or two.

#include "sim/DriveSet.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test_support {

using platform::sim::Sector;

struct IdentifyFields {
    std::string model = "TEST MODEL";
    std::string firmware = "1.0";
    std::string serial = "SN1";
    std::uint16_t cylinders = 16383;
    std::uint16_t heads = 16;
    std::uint16_t sectorsPerTrack = 63;
};

// ATA strings padded with spaces (unless given at full length) and stored pair-swapped.
Sector IdentifySector(const IdentifyFields& fields);

// Raw bytes of an entry that names none: a pattern a decoder must not mistake for zero.
inline constexpr std::uint64_t kFillerRaw = 0x5A5A'5A5A'5A5A;

struct ValueEntry {
    std::uint8_t id;
    std::uint8_t current;
    std::uint8_t worst;
    std::uint16_t flags = 0;
    std::uint64_t raw = kFillerRaw; // the six raw bytes, little-endian
};

// Entries in table order; an id of 0 leaves an empty entry.
Sector ValuesSector(const std::vector<ValueEntry>& entries);

struct ThresholdEntry {
    std::uint8_t id;
    std::uint8_t threshold;
};

Sector ThresholdsSector(const std::vector<ThresholdEntry>& entries);

// A present IDE drive with the given sectors.
platform::sim::SimulatedPosition Drive(const Sector& identify, const Sector& values,
                                       const Sector& thresholds);

// A drive set with one drive at `slot`, on the given platform family.
platform::sim::DriveSet SetWith(int slot, const platform::sim::SimulatedPosition& drive,
                                DWORD platformId = VER_PLATFORM_WIN32_NT);

} // namespace test_support
