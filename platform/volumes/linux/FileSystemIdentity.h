#pragma once
// A file system's label, UUID and type: from the udev database, which any user may read and
// which needs no disk access, or else by probing the device with libblkid (which needs read
// access to it, as root has).

#include "Win32Types.h"

#include <sys/types.h>

#include <optional>
#include <string>
#include <string_view>

namespace platform {

struct FileSystemIdentity {
    std::string Label; // UTF-8
    std::string Uuid;  // as blkid writes it: "1234-ABCD", "3f0e...-..."
    std::string Type;  // "ext4", "vfat", "ntfs", ...
};

// None when neither udev nor the device itself tells.
std::optional<FileSystemIdentity> IdentifyFileSystem(dev_t device, const std::string& node);

// The 32-bit volume serial number Windows shows for a file system: FAT's and exFAT's own
// serial (their UUID "1234-ABCD"), the low half of NTFS's 64-bit serial, and for file systems
// without one (ext4, btrfs, xfs, ...) the first 4 bytes of the UUID. 0 without a UUID.
DWORD VolumeSerialFromUuid(std::string_view uuid, std::string_view fileSystemType);

// A udev property in its encoded form ("My\x20Disk") as the text it stands for.
std::string DecodeUdevText(std::string_view encoded);

} // namespace platform
