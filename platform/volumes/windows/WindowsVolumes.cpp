/*
 * Answers the volume backend's queries with the ANSI Win32 volume calls, one call per query. Each
 * root path is first copied into a std::string, because the calls need a null-terminated string
 * and a string_view need not end in one. A failing call yields nullopt rather than zeroed fields,
 * so callers can tell an unreadable volume from an empty one.
 */
#include "WindowsVolumes.h"

#include <array>
#include <string>

namespace platform {

std::optional<VolumeLocation> WindowsVolumes::LocateVolume(std::string_view rootPath)
{
    // A zero letter, or a root whose drive type says it holds no volume, gives no location.
    const char letter = DriveLetterOf(rootPath);
    if (letter == 0 || DriveType(rootPath) == DRIVE_NO_ROOT_DIR)
        return std::nullopt;
    const std::string drive{letter, ':'};
    std::array<char, MAX_PATH> device{};
    // QueryDosDeviceA may write several null-separated names, and device.data() keeps only the
    // first. When the query fails, the location is still returned, but with no device name.
    if (QueryDosDeviceA(drive.c_str(), device.data(), static_cast<DWORD>(device.size())) == 0)
        device[0] = '\0';
    return VolumeLocation{std::string(rootPath), device.data()};
}

UINT WindowsVolumes::DriveType(std::string_view rootPath)
{
    return ::GetDriveTypeA(std::string(rootPath).c_str());
}

std::optional<VolumeInformation> WindowsVolumes::Information(std::string_view rootPath)
{
    std::array<char, MAX_PATH + 1> label{};
    std::array<char, MAX_PATH + 1> fileSystem{};
    VolumeInformation info;
    if (!::GetVolumeInformationA(std::string(rootPath).c_str(), label.data(),
                                 static_cast<DWORD>(label.size()), &info.SerialNumber,
                                 &info.MaximumComponentLength, &info.FileSystemFlags,
                                 fileSystem.data(), static_cast<DWORD>(fileSystem.size())))
        return std::nullopt;
    info.Label = label.data();
    info.FileSystemName = fileSystem.data();
    return info;
}

std::optional<VolumeFreeSpace> WindowsVolumes::FreeSpace(std::string_view rootPath)
{
    ULARGE_INTEGER available{};
    ULARGE_INTEGER total{};
    ULARGE_INTEGER free{};
    if (!::GetDiskFreeSpaceExA(std::string(rootPath).c_str(), &available, &total, &free))
        return std::nullopt;
    return VolumeFreeSpace{available.QuadPart, total.QuadPart, free.QuadPart};
}

std::optional<VolumeClusters> WindowsVolumes::Clusters(std::string_view rootPath)
{
    VolumeClusters clusters;
    if (!::GetDiskFreeSpaceA(std::string(rootPath).c_str(), &clusters.SectorsPerCluster,
                             &clusters.BytesPerSector, &clusters.NumberOfFreeClusters,
                             &clusters.TotalNumberOfClusters))
        return std::nullopt;
    return clusters;
}

} // namespace platform
