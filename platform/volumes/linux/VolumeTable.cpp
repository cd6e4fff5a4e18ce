/*
 * Gives the mounts drive letters. The constructor keeps the last mount at each mount point, sorted
 * by path. It gives C to "/" and then hands out D through V, in path order, to each block device
 * not yet lettered, skipping software images. Find resolves a root path either through the letter
 * array or by an exact mount point. DriveTypeOf maps a volume's file-system type and device facts
 * to a Win32 drive type.
 */
#include "VolumeTable.h"

#include "VolumeBackend.h"

#include <algorithm>
#include <map>
#include <set>

namespace platform {

namespace {

constexpr char kFirstLetter = 'C';
constexpr char kLastLetter = 'V';

bool IsOneOf(std::string_view type, std::initializer_list<std::string_view> types)
{
    return std::find(types.begin(), types.end(), type) != types.end();
}

// Read-only images of software (snaps, live systems): files, not volumes of the user.
bool IsImage(const Volume& volume)
{
    return IsOneOf(volume.Mount.Type, {"squashfs", "erofs"});
}

// One entry per mount point, the last mounted (the one a path reaches), sorted by mount point.
std::vector<Volume> VisibleMounts(std::vector<Volume> mounts)
{
    // The table is in the kernel's order, so insert_or_assign lets a later entry at the same mount
    // point replace the earlier one. The std::map also sorts by mount point, which sets the letter
    // order.
    std::map<std::string, Volume> byMountPoint;
    for (Volume& volume : mounts) {
        std::string mountPoint = volume.Mount.MountPoint;
        byMountPoint.insert_or_assign(std::move(mountPoint), std::move(volume));
    }
    std::vector<Volume> visible;
    for (auto& [mountPoint, volume] : byMountPoint)
        visible.push_back(std::move(volume));
    return visible;
}

std::string_view WithoutTrailingSlash(std::string_view path)
{
    while (path.size() > 1 && path.back() == '/')
        path.remove_suffix(1);
    return path;
}

} // namespace

UINT DriveTypeOf(const Volume& volume)
{
    // The order of the checks matters: tmpfs has no block device and is a pseudo file system, yet
    // it is reported as RAMDISK because this test runs first.
    if (IsOneOf(volume.Mount.Type, {"tmpfs", "ramfs"}))
        return DRIVE_RAMDISK;
    if (volume.Mount.Network)
        return DRIVE_REMOTE;
    if (!volume.Device || volume.Mount.Pseudo || IsImage(volume))
        return DRIVE_NO_ROOT_DIR;
    if (volume.Device->Optical || IsOneOf(volume.Mount.Type, {"iso9660", "udf"}))
        return DRIVE_CDROM;
    return volume.Device->Removable ? DRIVE_REMOVABLE : DRIVE_FIXED;
}

VolumeTable::VolumeTable(std::vector<Volume> mounts) : visible_(VisibleMounts(std::move(mounts)))
{
    const auto letterIndex = [](char letter) { return static_cast<std::size_t>(letter - 'A'); };
    std::set<dev_t> lettered;
    const auto root = std::find_if(visible_.begin(), visible_.end(),
                                   [](const Volume& v) { return v.Mount.MountPoint == "/"; });
    if (root != visible_.end()) {
        // "/" gets C even without a block device. If it has one, the device is marked as lettered,
        // so no other mount of it gets a second letter.
        letters_[letterIndex(kFirstLetter)] = static_cast<std::size_t>(root - visible_.begin());
        if (root->Device)
            lettered.insert(root->Device->Number);
    }
    char next = kFirstLetter + 1;
    // D through V are 19 letters. Further devices get no letter and can be reached only by their
    // mount point.
    for (std::size_t i = 0; i < visible_.size() && next <= kLastLetter; ++i) {
        const Volume& volume = visible_[i];
        // insert reports false for a device that already has a letter. So a device mounted at
        // several points keeps only the letter of its first mount point in sorted order, and "/"
        // is not lettered twice.
        if (!volume.Device || IsImage(volume) || !lettered.insert(volume.Device->Number).second)
            continue;
        letters_[letterIndex(next++)] = i;
    }
}

VolumeTable VolumeTable::Read(const std::filesystem::path& mountInfo,
                              const std::filesystem::path& sysfs)
{
    std::vector<Volume> volumes;
    for (MountedFileSystem& mount : ReadMountTable(mountInfo)) {
        std::optional<BlockDevice> device = FindBlockDevice(mount, sysfs);
        volumes.push_back({std::move(mount), std::move(device)});
    }
    return VolumeTable(std::move(volumes));
}

const Volume* VolumeTable::Find(std::string_view rootPath) const
{
    if (const char letter = DriveLetterOf(rootPath)) {
        const auto& index = letters_[static_cast<std::size_t>(letter - 'A')];
        // A letter that has no volume gives null.
        return index ? &visible_[*index] : nullptr;
    }
    if (!rootPath.starts_with('/'))
        return nullptr;
    // "/home/" and "/home" both match "/home", and "/" stays "/". Only exact mount points are
    // compared, so "/home/user" matches nothing.
    const std::string_view mountPoint = WithoutTrailingSlash(rootPath);
    const auto found = std::find_if(visible_.begin(), visible_.end(), [&](const Volume& v) {
        return v.Mount.MountPoint == mountPoint;
    });
    return found == visible_.end() ? nullptr : &*found;
}

} // namespace platform
