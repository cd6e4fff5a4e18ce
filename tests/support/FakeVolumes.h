#pragma once
// Volume calls answered from a table set up by the test, keyed by root path as given ("C:\"
// and "c:\" are different keys here, as a test wants to see which one was asked). Every root
// path asked of GetDriveTypeA is recorded.

#include "VolumeBackend.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct FakeVolume {
    UINT DriveType = DRIVE_FIXED;
    std::optional<platform::VolumeInformation> Information; // none: the query fails
    std::optional<platform::VolumeFreeSpace> FreeSpace;
    std::optional<platform::VolumeClusters> Clusters;
    std::optional<platform::VolumeLocation> Location;
};

class FakeVolumes final : public platform::VolumeBackend {
public:
    std::map<std::string, FakeVolume> Volumes;
    std::vector<std::string> DriveTypeQueries;

    std::optional<platform::VolumeLocation> LocateVolume(std::string_view rootPath) override
    {
        const FakeVolume* volume = Find(rootPath);
        return volume ? volume->Location : std::nullopt;
    }

private:
    const FakeVolume* Find(std::string_view rootPath) const
    {
        const auto found = Volumes.find(std::string(rootPath));
        return found == Volumes.end() ? nullptr : &found->second;
    }
    UINT DriveType(std::string_view rootPath) override
    {
        DriveTypeQueries.emplace_back(rootPath);
        const FakeVolume* volume = Find(rootPath);
        return volume ? volume->DriveType : DRIVE_NO_ROOT_DIR;
    }
    std::optional<platform::VolumeInformation> Information(std::string_view rootPath) override
    {
        const FakeVolume* volume = Find(rootPath);
        return volume ? volume->Information : std::nullopt;
    }
    std::optional<platform::VolumeFreeSpace> FreeSpace(std::string_view rootPath) override
    {
        const FakeVolume* volume = Find(rootPath);
        return volume ? volume->FreeSpace : std::nullopt;
    }
    std::optional<platform::VolumeClusters> Clusters(std::string_view rootPath) override
    {
        const FakeVolume* volume = Find(rootPath);
        return volume ? volume->Clusters : std::nullopt;
    }
};

// A fixed volume whose queries all answer; the caller and the volume see the same free space.
inline FakeVolume FixedVolume(std::string label, DWORD serial, std::string fileSystem,
                              ULONGLONG totalBytes, ULONGLONG freeBytes)
{
    FakeVolume volume;
    volume.Information =
        platform::VolumeInformation{std::move(label), serial, 255, 0, std::move(fileSystem)};
    volume.FreeSpace = platform::VolumeFreeSpace{freeBytes, totalBytes, freeBytes};
    return volume;
}

} // namespace testsupport
