#pragma once
// mVolumeInfo, the volume queries: the volume list of the "HDD Specifics" tab and the logical
// details of one volume, asked of the volume calls exactly as the window lists them: letters A:
// to V:, fixed volumes only.

#include "VolumeBackend.h"

#include <cstdint>
#include <string>
#include <vector>

// One fixed volume's figures as its list line shows them.
struct VolumeFigures {
    char Letter = 'C';
    std::string Label; // at most 14 characters
    std::int32_t SerialNumber = 0;
    std::string FileSystemName; // at most 5 characters
    std::int32_t TotalMB = 0;
    std::int32_t FreeMB = 0;
    std::int16_t PercentUsed = 0;
};

// The fixed-width line, 56 characters for usual figures:
// " C: SYSTEM          439041101  NTFS   40000  12345   69%"
std::string VolumeLine(const VolumeFigures& volume);

// Megabytes of 1,000,000 bytes, halves to even; 0 when the count does not fit 32 bits.
std::int32_t Megabytes(ULONGLONG bytes);
// (total - free) / total as a percentage, halves to even; 0 for a total of 0.
std::int16_t PercentUsed(std::int32_t totalMB, std::int32_t freeMB);

// One line of the volume list as a record: the line and its tooltip are made from it, and a
// click on the line reads the logical details of its root path.
struct ListedVolume {
    VolumeFigures Figures;
    std::string ToolTip; // where the volume lives on this machine: mount point and device
};

// Every fixed volume among A: to V:, in letter order. Adds each volume's total megabytes to
// `TotalVolumeMB` (an addition that would overflow it is skipped). A query that fails leaves
// that volume's fields blank or 0.
std::vector<ListedVolume> ListFixedVolumes(platform::VolumeBackend& volumes,
                                           std::int32_t& TotalVolumeMB);

// The root path whose logical details the window shows: the selected volume's ("C:"), or
// "c:" when no volume is selected.
std::string RootPathOf(const ListedVolume* selected);

// What the " Logical Information " frame shows for a volume; "0" and "0" when the query fails.
struct LogicalDetails {
    std::string BytesPerSector;
    std::string SectorsPerCluster;
};

LogicalDetails ReadLogicalDetails(platform::VolumeBackend& volumes, const ListedVolume* selected);
