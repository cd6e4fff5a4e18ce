#pragma once
// The machine's volumes as drive letters. C: is the file system mounted on "/". D: to V: go
// to the other file systems on block devices, in the byte order of their mount points, one
// letter per device: a device mounted more than once (bind mounts, btrfs subvolumes) keeps
// the letter of its first mount point in that order, and a device that already has C: gets
// no other. Images (squashfs, erofs) get none. A: and B: stay free as on Windows, and letters
// past V: are never given. The same mounts always give the same letters.

#include "BlockDevices.h"
#include "MountTable.h"
#include "Win32Types.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string_view>
#include <vector>

namespace platform {

struct Volume {
    MountedFileSystem Mount;
    std::optional<BlockDevice> Device;
};

// Windows' kind of drive for a mounted file system: DRIVE_FIXED for a file system on a fixed
// block device, DRIVE_REMOVABLE, DRIVE_CDROM, DRIVE_REMOTE for network shares, DRIVE_RAMDISK
// for tmpfs, and DRIVE_NO_ROOT_DIR for what holds no volume (proc, sysfs, images, ...).
UINT DriveTypeOf(const Volume& volume);

class VolumeTable {
public:
    // The mounts in the kernel's order; a later mount on a mount point hides the earlier.
    explicit VolumeTable(std::vector<Volume> mounts);

    // This process's mounts, with what sysfs knows about their devices.
    static VolumeTable Read(const std::filesystem::path& mountInfo,
                            const std::filesystem::path& sysfs);

    // The volume a root path names: the lettered one for "X:\", the visible mount for a
    // mount point. Null for neither.
    const Volume* Find(std::string_view rootPath) const;

private:
    std::vector<Volume> visible_; // one per mount point, in the order of the mount points
    std::array<std::optional<std::size_t>, 26> letters_{}; // index into visible_, A to Z
};

} // namespace platform
