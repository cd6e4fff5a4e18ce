/*
 * Asks a volume back end about drive letters and shapes the answers into list records and
 * fixed-width lines. ListFixedVolumes walks A: to V:, keeps fixed drives, and for each one gathers
 * figures through QueryVolume and a location for the tooltip. VolumeLine formats those figures,
 * and ReadLogicalDetails answers a click with the selected root's sector and cluster sizes, or the
 * default root's when nothing is selected.
 */
#include "mVolumeInfo.h"

#include "Rounding.h"

#include <array>
#include <limits>

namespace {

// Buffer sizes include the terminating NUL, so a label holds at most 14 characters and a file
// system name 5; VolumeLine reuses them as column widths.
constexpr DWORD kLabelBufferSize = 15;
constexpr DWORD kFileSystemBufferSize = 6;
constexpr ULONGLONG kBytesPerMB = 1'000'000;
constexpr char kLastListedLetter = 'V';

// Pads on the right to `width` but never cuts, so a longer text pushes the later columns along.
std::string LeftAligned(std::string text, std::size_t width)
{
    if (text.size() < width)
        text.append(width - text.size(), ' ');
    return text;
}

std::string RightAligned(const std::string& text, std::size_t width)
{
    return text.size() < width ? std::string(width - text.size(), ' ') + text : text;
}

std::string RootPath(char letter)
{
    return {letter, ':', '\\'};
}

std::string Location(platform::VolumeBackend& volumes, const std::string& rootPath)
{
    const auto location = volumes.LocateVolume(rootPath);
    if (!location)
        return {};
    return location->Device + " on " + location->MountPoint;
}

// The buffers and outputs start zeroed and the calls' return values go unused, so anything a call
// leaves untouched shows as an empty string or 0.
VolumeFigures QueryVolume(platform::VolumeBackend& volumes, char letter,
                          const std::string& rootPath)
{
    VolumeFigures figures;
    figures.Letter = letter;

    std::array<char, kLabelBufferSize> label{};
    std::array<char, kFileSystemBufferSize> fileSystem{};
    DWORD serial = 0;
    DWORD maximumComponentLength = 0;
    DWORD flags = 0;
    volumes.GetVolumeInformationA(rootPath.c_str(), label.data(), kLabelBufferSize, &serial,
                                  &maximumComponentLength, &flags, fileSystem.data(),
                                  kFileSystemBufferSize);
    figures.Label = label.data();
    figures.SerialNumber = static_cast<std::int32_t>(serial);
    figures.FileSystemName = fileSystem.data();

    ULONGLONG availableToCaller = 0;
    ULONGLONG totalBytes = 0;
    ULONGLONG totalFreeBytes = 0;
    volumes.GetDiskFreeSpaceExA(rootPath.c_str(), &availableToCaller, &totalBytes, &totalFreeBytes);
    figures.TotalMB = Megabytes(totalBytes);
    figures.FreeMB = Megabytes(totalFreeBytes);
    figures.PercentUsed = PercentUsed(figures.TotalMB, figures.FreeMB);
    return figures;
}

} // namespace

std::string VolumeLine(const VolumeFigures& volume)
{
    // With usual figures the parts add up to 50 characters; a nine-digit serial overruns its
    // 3-wide column by 6, giving 56. The file system name is padded to 6 then right-aligned in 8,
    // so "NTFS" becomes two spaces, NTFS, two spaces.
    return " " + LeftAligned(std::string{volume.Letter, ':'}, 3) +
           LeftAligned(volume.Label, kLabelBufferSize) + " " +
           RightAligned(std::to_string(volume.SerialNumber), 3) +
           RightAligned(LeftAligned(volume.FileSystemName, kFileSystemBufferSize), 8) +
           RightAligned(std::to_string(volume.TotalMB), 6) +
           RightAligned(std::to_string(volume.FreeMB), 7) +
           RightAligned(std::to_string(volume.PercentUsed), 5) + "%";
}

std::int32_t Megabytes(ULONGLONG bytes)
{
    const ULONGLONG megabytes = DivideRoundingHalfEven(bytes, kBytesPerMB);
    if (megabytes > static_cast<ULONGLONG>(std::numeric_limits<std::int32_t>::max()))
        return 0;
    return static_cast<std::int32_t>(megabytes);
}

std::int16_t PercentUsed(std::int32_t totalMB, std::int32_t freeMB)
{
    if (totalMB == 0)
        return 0;
    // Widened to 64 bits before multiplying by 100 so large totals cannot overflow; e.g. 40000
    // total and 12345 free give 2765500 / 40000 = 69.1375, shown as 69.
    const std::int64_t used = std::int64_t{totalMB} - freeMB;
    return static_cast<std::int16_t>(DivideRoundingHalfEven<std::int64_t>(used * 100, totalMB));
}

std::vector<ListedVolume> ListFixedVolumes(platform::VolumeBackend& volumes,
                                           std::int32_t& TotalVolumeMB)
{
    std::vector<ListedVolume> listed;
    for (char letter = 'A'; letter <= kLastListedLetter; ++letter) {
        const std::string rootPath = RootPath(letter);
        if (volumes.GetDriveTypeA(rootPath.c_str()) != DRIVE_FIXED)
            continue;
        const VolumeFigures figures = QueryVolume(volumes, letter, rootPath);
        // Written as a subtraction so the check itself cannot overflow; the caller's starting
        // value is added to, not replaced.
        if (TotalVolumeMB <= std::numeric_limits<std::int32_t>::max() - figures.TotalMB)
            TotalVolumeMB += figures.TotalMB;
        listed.push_back({figures, Location(volumes, rootPath)});
    }
    return listed;
}

std::string RootPathOf(const ListedVolume* selected)
{
    return selected ? RootPath(selected->Figures.Letter) : "c:\\";
}

LogicalDetails ReadLogicalDetails(platform::VolumeBackend& volumes, const ListedVolume* selected)
{
    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    volumes.GetDiskFreeSpaceA(RootPathOf(selected).c_str(), &sectorsPerCluster, &bytesPerSector,
                              &freeClusters, &totalClusters);
    return {std::to_string(bytesPerSector), std::to_string(sectorsPerCluster)};
}
