#pragma once
// The volume calls answered from Linux's mounted file systems: drive letters as VolumeTable.h
// gives them, labels and serials as FileSystemIdentity.h finds them, sizes from statvfs and
// the sector size from sysfs. Every call answers from the mount table as it is at that moment.

#include "VolumeTable.h"
#include "VolumeBackend.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

class LinuxVolumes final : public VolumeBackend {
public:
    struct Sources {
        std::filesystem::path MountInfo = "/proc/self/mountinfo";
        std::filesystem::path Sysfs = "/sys";
    };

    LinuxVolumes() = default;
    explicit LinuxVolumes(Sources sources) : sources_(std::move(sources)) {}

    std::optional<VolumeLocation> LocateVolume(std::string_view rootPath) override;

private:
    UINT DriveType(std::string_view rootPath) override;
    std::optional<VolumeInformation> Information(std::string_view rootPath) override;
    std::optional<VolumeFreeSpace> FreeSpace(std::string_view rootPath) override;
    std::optional<VolumeClusters> Clusters(std::string_view rootPath) override;

    // The volumes of the mount table now. Listing the volumes asks a dozen calls of it, while it
    // changes seldom: the devices are looked up again only when the kernel's text of the table
    // has changed since the last call.
    const VolumeTable& Table();

    Sources sources_;
    std::string tableText_;
    std::optional<VolumeTable> table_;
};

} // namespace platform
