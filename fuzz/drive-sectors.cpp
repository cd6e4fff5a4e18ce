// What a drive answers, through the whole read: the simulated driver serves the fuzzer's
// sectors at one position and ReadDrive reads and decodes them, then the texts are made as
// the window and quillaro-dump show them.
//
// The input: one byte of switches, then the identify, values and thresholds sectors, one after
// the other; whatever the input leaves out of them reads as zero.
//   bit 0     the 9x family (SMARTVSD) instead of NT
//   bits 1-2  the position
//   bit 3     an ATAPI device
//   bits 4-7  the drive refuses SMART ENABLE, IDENTIFY, READ DATA, READ THRESHOLDS

#include "AttributeLine.h"
#include "DriveText.h"
#include "FuzzSupport.h"
#include "mSMARTCall.h"
#include "sim/SimulatedDriver.h"

#include <algorithm>
#include <span>

using namespace platform::sim;

namespace {

DriveSet DriveSetFrom(std::uint8_t switches, std::span<const std::uint8_t> sectors, int slot)
{
    DriveSet drives;
    drives.platformId = (switches & 0x01) != 0 ? VER_PLATFORM_WIN32_WINDOWS : VER_PLATFORM_WIN32_NT;
    SimulatedPosition& position = drives.positions[static_cast<std::size_t>(slot)];
    position.present = true;
    position.atapi = (switches & 0x08) != 0;
    position.enableRefused = (switches & 0x10) != 0;
    position.identifyRefused = (switches & 0x20) != 0;
    position.valuesRefused = (switches & 0x40) != 0;
    position.thresholdsRefused = (switches & 0x80) != 0;
    for (Sector* sector : {&position.identify, &position.values, &position.thresholds}) {
        const auto taken = sectors.first(std::min(sectors.size(), kSectorSize));
        std::copy(taken.begin(), taken.end(), sector->begin());
        sectors = sectors.subspan(taken.size());
    }
    return drives;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const int slot = (data[0] >> 1) & 3;
    SimulatedDriver driver(DriveSetFrom(data[0], std::span(data + 1, size - 1), slot),
                           SimulatedDriver::Log::Discard);
    const DriveReport report = ReadDrive(driver, slot);

    Require(report.Attributes.size() == report.AttributeCount &&
                report.Attributes.size() <= SMART_TABLE_ENTRIES,
            "the report counts the attributes it holds, at most a table's worth");
    for (const SmartAttribute& attribute : report.Attributes)
        Require(FormatAttributeLine(attribute).size() == AttributeHeaderLine().size(),
                "every attribute line is as wide as the table");
    DriveKindText(report.Kind);
    for (const std::string* text : {&report.Model, &report.Firmware, &report.SerialNumber})
        TrimmedDriveText(*text);
    return 0;
}
