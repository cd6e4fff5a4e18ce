/*
 * Answers the four volume questions from a VolumeTable built from mountinfo and sysfs, which is
 * built again only when the mountinfo text changes. Each question looks up the root path in that
 * table and calls statvfs on its mount point for sizes. For the label and serial it calls
 * IdentifyFileSystem on the volume's block device. Sizes too large for Win32's 32-bit fields are
 * clamped to the largest DWORD.
 */
#include "LinuxVolumes.h"

#include "FileSystemIdentity.h"
#include "UniqueFd.h"

#include <fcntl.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <array>
#include <limits>

namespace platform {

namespace {

// The whole text of a file; empty when it cannot be read.
std::string TextOf(const std::filesystem::path& file)
{
    // The loop reads until read returns 0 or an error instead of trusting the file size, because
    // files under /proc report a size of 0. An error part-way keeps the text read so far.
    const UniqueFd fd(::open(file.c_str(), O_RDONLY | O_CLOEXEC));
    std::string text;
    if (fd.Get() < 0)
        return text;
    std::array<char, 4096> chunk{};
    ssize_t got = 0;
    while ((got = ::read(fd.Get(), chunk.data(), chunk.size())) > 0)
        text.append(chunk.data(), static_cast<std::size_t>(got));
    return text;
}

// The volume a root path names, and the sizes of its file system.
struct MountedVolume {
    Volume Where;
    struct statvfs Sizes {};
};

std::optional<MountedVolume> Mounted(const VolumeTable& table, std::string_view rootPath)
{
    const Volume* volume = table.Find(rootPath);
    if (volume == nullptr)
        return std::nullopt;
    MountedVolume mounted{*volume, {}};
    // A volume that is in the table but whose mount point statvfs cannot reach counts as no
    // volume.
    if (::statvfs(mounted.Where.Mount.MountPoint.c_str(), &mounted.Sizes) != 0)
        return std::nullopt;
    return mounted;
}

DWORD ClampedToDword(unsigned long long value)
{
    // For example, 5000000000 clusters clamp to 4294967295.
    return static_cast<DWORD>(
        std::min<unsigned long long>(value, std::numeric_limits<DWORD>::max()));
}

} // namespace

const VolumeTable& LinuxVolumes::Table()
{
    // The file is read on every call; only comparing its text decides whether the sysfs and device
    // lookups run again. On the first call table_ is empty, so the table is built anyway.
    std::string text = TextOf(sources_.MountInfo);
    if (!table_ || text != tableText_) {
        table_ = VolumeTable::Read(sources_.MountInfo, sources_.Sysfs);
        tableText_ = std::move(text);
    }
    return *table_;
}

UINT LinuxVolumes::DriveType(std::string_view rootPath)
{
    const Volume* volume = Table().Find(rootPath);
    // A root path the table does not know, with no letter or no such mount point, gets
    // DRIVE_NO_ROOT_DIR.
    return volume != nullptr ? DriveTypeOf(*volume) : DRIVE_NO_ROOT_DIR;
}

std::optional<VolumeInformation> LinuxVolumes::Information(std::string_view rootPath)
{
    const std::optional<MountedVolume> volume = Mounted(Table(), rootPath);
    if (!volume)
        return std::nullopt;
    const MountedFileSystem& mount = volume->Where.Mount;
    VolumeInformation info;
    info.FileSystemName = mount.Type;
    info.MaximumComponentLength = ClampedToDword(volume->Sizes.f_namemax);
    // Of the mount flags, only read-only is carried over.
    if ((volume->Sizes.f_flag & ST_RDONLY) != 0)
        info.FileSystemFlags |= FILE_READ_ONLY_VOLUME;
    // Without a block device, as with tmpfs or a network share, the label stays empty and the
    // serial 0.
    if (const auto& device = volume->Where.Device) {
        if (const auto identity = IdentifyFileSystem(device->Number, device->Node)) {
            info.Label = identity->Label;
            info.SerialNumber = VolumeSerialFromUuid(identity->Uuid, identity->Type);
            // ntfs-3g and other FUSE drivers mount as "fuseblk"; the disk knows better.
            if (mount.Type == "fuseblk" && !identity->Type.empty())
                info.FileSystemName = identity->Type;
        }
    }
    return info;
}

std::optional<VolumeFreeSpace> LinuxVolumes::FreeSpace(std::string_view rootPath)
{
    const std::optional<MountedVolume> volume = Mounted(Table(), rootPath);
    if (!volume)
        return std::nullopt;
    const struct statvfs& sizes = volume->Sizes;
    // statvfs counts blocks in units of f_frsize: 1000 available blocks of 4096 bytes give 4096000
    // bytes. f_bavail leaves out the blocks reserved for root, which f_bfree includes.
    const ULONGLONG unit = sizes.f_frsize;
    return VolumeFreeSpace{sizes.f_bavail * unit, sizes.f_blocks * unit, sizes.f_bfree * unit};
}

std::optional<VolumeClusters> LinuxVolumes::Clusters(std::string_view rootPath)
{
    // A cluster is the file system's allocation block; the sector is the disk's logical one.
    const std::optional<MountedVolume> volume = Mounted(Table(), rootPath);
    // Without a device, or without its sector size from sysfs, there is no cluster shape to
    // report.
    if (!volume || !volume->Where.Device || volume->Where.Device->LogicalSectorSize == 0)
        return std::nullopt;
    const DWORD sectorSize = volume->Where.Device->LogicalSectorSize;
    const struct statvfs& sizes = volume->Sizes;
    // 4096-byte blocks on a disk with 512-byte sectors give 8 sectors per cluster. The free and
    // total clusters are the file system's available and total blocks.
    return VolumeClusters{ClampedToDword(sizes.f_frsize / sectorSize), sectorSize,
                          ClampedToDword(sizes.f_bavail), ClampedToDword(sizes.f_blocks)};
}

std::optional<VolumeLocation> LinuxVolumes::LocateVolume(std::string_view rootPath)
{
    const Volume* volume = Table().Find(rootPath);
    if (volume == nullptr)
        return std::nullopt;
    // The device node is preferred; without one, the mount's source text is given, such as
    // "server:/export".
    return VolumeLocation{volume->Mount.MountPoint,
                          volume->Device ? volume->Device->Node : volume->Mount.Source};
}

} // namespace platform
