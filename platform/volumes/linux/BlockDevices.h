#pragma once
// What sysfs tells about the block device under a mounted file system.

#include "MountTable.h"
#include "Win32Types.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

struct BlockDevice {
    dev_t Number = 0;
    std::string Node;            // "/dev/sda1"
    bool Removable = false;      // the whole disk's removable-media flag
    bool Optical = false;        // a CD or DVD drive
    DWORD LogicalSectorSize = 0; // bytes, as the disk addresses them
};

// The block device a mount lives on: its device number, or for file systems that show an
// anonymous one (btrfs) the device node it was mounted from. None for proc, tmpfs, network
// shares and the like.
std::optional<BlockDevice> FindBlockDevice(const MountedFileSystem& mount,
                                           const std::filesystem::path& sysfs = "/sys");

} // namespace platform
