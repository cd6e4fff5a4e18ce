/*
 * Serves a fixed table of attribute names: Find looks a key up by exact text, and begin and end
 * let callers walk every entry in table order. The object carries no state; every instance reads
 * the same static array.
 */
#include "AttributeNames.h"

#include <algorithm>
#include <array>

namespace {

// Keys ascend numerically and each appears once; identifiers absent here, such as 14 to 190, get
// no name from Find.
constexpr std::array<AttributeNameEntry, 35> kNames{{
    {"0", "INVALID ATTRIBUTE"},
    {"1", "READ ERROR RATE"},
    {"2", "THROUGHPUT PERFORMANCE"},
    {"3", "SPIN UP TIME"},
    {"4", "START STOP COUNT"},
    {"5", "REALLOCATION SECTOR COUNT"},
    {"6", "READ CHANNEL MARGIN"},
    {"7", "SEEK ERROR RATE"},
    {"8", "SEEK TIME PERFORMANCE"},
    {"9", "POWER ON HOURS COUNT"},
    {"10", "SPIN RETRY COUNT"},
    {"11", "CALIBRATION RETRY COUNT"},
    {"12", "POWER CYCLE COUNT"},
    {"13", "SOFT READ ERROR RATE"},
    {"191", "G SENSE ERROR RATE"},
    {"192", "POWER OFF RETRACT CYCLE"},
    {"193", "LOAD UNLOAD CYCLE COUNT"},
    {"194", "TEMPERATURE"},
    {"196", "REALLOCATION EVENTS COUNT"},
    {"197", "CURRENT PENDING SECTOR COUNT"},
    {"198", "UNCORRECTABLE SECTOR COUNT"},
    {"199", "ULTRA DMA CRC ERROR RATE"},
    {"200", "WRITE ERROR RATE"},
    {"220", "DISK SHIFT"},
    {"221", "G SENSE ERROR RATE II"},
    {"222", "LOADED HOURS"},
    {"223", "LOAD UNLOAD RETRY COUNT"},
    {"224", "LOAD FRICTION"},
    {"225", "LOAD UNLOAD CYCLE COUNT II"},
    {"226", "LOAD IN TIME"},
    {"227", "TORQUE AMPLIFICATION COUNT"},
    {"228", "POWER OFF RETRACT COUNT"},
    {"230", "GMR HEAD AMPLITUDE"},
    {"231", "TEMPERATURE II"},
    {"250", "READ ERROR RETRY RATE"},
}};

} // namespace

// The contents never change, so one constant table serves every read.
AttributeNames AttributeNames::Build()
{
    return {};
}

std::optional<std::string_view> AttributeNames::Find(std::string_view key) const
{
    // Linear search over 35 entries; comparison is exact text, so "09" or " 9" finds nothing.
    const auto found = std::find_if(kNames.begin(), kNames.end(),
                                    [key](const AttributeNameEntry& e) { return e.Key == key; });
    if (found == kNames.end())
        return std::nullopt;
    return found->Name;
}

// Pointers into the static array, so they stay valid for the program's life and range-for works on
// any instance.
const AttributeNameEntry* AttributeNames::begin() const
{
    return kNames.data();
}

const AttributeNameEntry* AttributeNames::end() const
{
    return kNames.data() + kNames.size();
}
