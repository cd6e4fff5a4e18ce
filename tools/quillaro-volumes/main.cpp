// quillaro-volumes: the volume list of Quillaro's window, as text, to check from a terminal
// which drive letter stands for which mount.
//
//   quillaro-volumes          the list lines with their mount point and device, the total,
//                             and the logical details of each listed volume

#include "LinuxVolumes.h"
#include "mVolumeInfo.h"

#include <iostream>
#include <string_view>

namespace {

constexpr std::string_view kUsage =
    "Usage: quillaro-volumes\n"
    "\n"
    "Prints the fixed volumes as Quillaro's window lists them: C: is the file system mounted\n"
    "on /, D: to V: the other file systems on block devices in the order of their mount\n"
    "points, one letter per device. Each line is followed by its device and mount point.\n"
    "Then the total size, and the bytes per sector and sectors per cluster of each volume\n"
    "(of c:\\ when none is listed).\n";

void PrintLogicalDetails(platform::VolumeBackend& volumes, const ListedVolume* volume)
{
    const LogicalDetails details = ReadLogicalDetails(volumes, volume);
    std::cout << RootPathOf(volume) << "  Bytes per Sector: " << details.BytesPerSector
              << "  Sectors per Cluster: " << details.SectorsPerCluster << '\n';
}

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1) {
        const std::string_view arg = argv[1];
        const bool help = arg == "--help" || arg == "-h";
        (help ? std::cout : std::cerr)
            << (help ? "" : "quillaro-volumes: unknown argument\n\n") << kUsage;
        return help ? 0 : 2;
    }

    platform::LinuxVolumes volumes;
    std::int32_t totalMB = 0;
    const std::vector<ListedVolume> listed = ListFixedVolumes(volumes, totalMB);
    for (const ListedVolume& volume : listed)
        std::cout << VolumeLine(volume.Figures) << "    " << volume.ToolTip << '\n';
    std::cout << "Total: " << totalMB << " MB\n";
    if (listed.empty())
        PrintLogicalDetails(volumes, nullptr);
    for (const ListedVolume& volume : listed)
        PrintLogicalDetails(volumes, &volume);
    return 0;
}
