#pragma once
// The drive position last shown, as a record: the drive line, the identify values and the
// maker's name on the screen and the HTML report are all made from it, never read back from
// one another's captions.

#include "mSMARTCall.h"

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// What the display shows of an ATA (IDE) or NVMe drive: its identify texts made printable, its
// geometry (an NVMe drive has none: its captions stay blank), and the fixed volumes' total as
// the capacity ("20.48 GB").
struct DriveFigures {
    std::string Model;
    std::string Firmware;
    std::string SerialNumber;
    std::int32_t Cylinders = 0;
    std::int32_t Heads = 0;
    std::int32_t SectorsPerTrack = 0;
    std::string Capacity;
    bool HasGeometry = true;
};

struct ShownDrive {
    // "Secondary Master : IDE Drive"; "Not Installed" alone for an index off the four positions.
    std::string DriveLine;
    std::optional<DriveFigures> Figures; // none for a position without an IDE or NVMe drive
};

// The record of `report`: the drive line is `position` ("Primary Master : ", empty off the four
// positions) followed by the kind of drive; an IDE or NVMe drive adds its figures with
// `capacity`.
ShownDrive ShownDriveOf(std::string position, const DriveReport& report, std::string capacity);

// A geometry figure as shown: blank for a drive without geometry.
std::string GeometryText(const DriveFigures& drive, std::int32_t value);

// A tooltip of the given lines, in order, the empty ones left out; empty when all are: a
// position button's shows the device node behind it, then what stood in the way of reading it;
// the drive line's what a partial read is missing, the temperature that stands in, then the
// drive's latest self-test.
std::string ToolTipLines(std::initializer_list<std::string_view> lines);
