#pragma once
// The volume calls on Windows: the system's own, for drive letters as Windows has them.

#include "VolumeBackend.h"

namespace platform {

class WindowsVolumes final : public VolumeBackend {
public:
    std::optional<VolumeLocation> LocateVolume(std::string_view rootPath) override;

private:
    UINT DriveType(std::string_view rootPath) override;
    std::optional<VolumeInformation> Information(std::string_view rootPath) override;
    std::optional<VolumeFreeSpace> FreeSpace(std::string_view rootPath) override;
    std::optional<VolumeClusters> Clusters(std::string_view rootPath) override;
};

} // namespace platform
