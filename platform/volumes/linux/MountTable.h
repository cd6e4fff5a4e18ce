#pragma once
// The mounted file systems as the kernel lists them, read with libmount.

#include <sys/types.h>

#include <filesystem>
#include <string>
#include <vector>

namespace platform {

struct MountedFileSystem {
    std::string MountPoint;
    std::string Source;   // "/dev/sda1", "tmpfs", "server:/export", ...
    std::string Type;     // "ext4", "vfat", "proc", ...
    dev_t Device = 0;     // the file system's device number; major 0 for anonymous ones
    bool Network = false; // libmount's list of network file systems
    bool Pseudo = false;  // libmount's list of pseudo file systems (proc, sysfs, tmpfs, ...)
};

// The mounts of a mountinfo file (this process's view by default), in the kernel's order:
// a later mount on the same mount point hides the earlier one. Empty when unreadable.
std::vector<MountedFileSystem>
ReadMountTable(const std::filesystem::path& mountInfo = "/proc/self/mountinfo");

} // namespace platform
