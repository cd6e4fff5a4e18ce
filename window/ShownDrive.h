#pragma once
// The drive position last shown, as a record: the drive line, the identify values and the
// maker's name on the screen and the HTML report are all made from it, never read back from
// one another's captions.

#include <cstdint>
#include <optional>
#include <string>

// What the display shows of an IDE or NVMe drive: its identify texts trimmed at both ends, its
// geometry (an NVMe drive has none: its captions stay blank), and the fixed volumes' total as
// the capacity ("20.48 GB").
struct IdeDriveFigures {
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
    std::optional<IdeDriveFigures> IdeDrive; // none for a position without an IDE or NVMe drive
};
