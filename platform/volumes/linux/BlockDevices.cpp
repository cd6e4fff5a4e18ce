/*
 * Finds through sysfs the block device under a mount and reads its removable flag, its SCSI type
 * and its logical block size. When the mount sits on a partition, these are read from the parent
 * disk.
 */
#include "BlockDevices.h"

#include <sys/stat.h>
#include <sys/sysmacros.h>

#include <fstream>

namespace platform {

namespace {

namespace fs = std::filesystem;

// Used when sysfs gives no logical block size.
constexpr DWORD kKernelSectorSize = 512;
// The SCSI peripheral type of a CD or DVD drive, as the disk's device/type file reports it.
constexpr int kScsiTypeOptical = 5;

// The block device node `path` names, if it is one.
std::optional<dev_t> BlockNodeNumber(const std::string& path)
{
    struct stat status {};
    // stat follows symlinks, and st_rdev is the number of the device the node stands for, not of
    // the file system that holds the node.
    if (path.empty() || ::stat(path.c_str(), &status) != 0 || !S_ISBLK(status.st_mode))
        return std::nullopt;
    return status.st_rdev;
}

template <typename Number>
std::optional<Number> ReadNumber(const fs::path& file)
{
    std::ifstream in(file);
    Number value{};
    // A missing file or text that is not a number gives none, and the comparisons below then count
    // as false.
    if (!(in >> value))
        return std::nullopt;
    return value;
}

} // namespace

std::optional<BlockDevice> FindBlockDevice(const MountedFileSystem& mount, const fs::path& sysfs)
{
    const std::optional<dev_t> sourceNumber = BlockNodeNumber(mount.Source);
    // The mount's own device number is used unless it is anonymous (major 0). Then the number of
    // the node it was mounted from is used. Sources such as "tmpfs" are no node, so they end with
    // 0 and give none.
    const dev_t number = major(mount.Device) != 0 ? mount.Device : sourceNumber.value_or(0);
    if (number == 0)
        return std::nullopt;

    std::error_code error;
    // sysfs's dev/block/MAJ:MIN is a link into the device tree. Resolving it gives a directory
    // whose parent is the disk when the device is a partition.
    const fs::path device = fs::canonical(
        sysfs / "dev/block" / (std::to_string(major(number)) + ":" + std::to_string(minor(number))),
        error);
    if (error)
        return std::nullopt;
    // A partition's removable flag, kind and sector size are its disk's.
    const fs::path disk = fs::exists(device / "partition") ? device.parent_path() : device;

    BlockDevice facts;
    facts.Number = number;
    // The mount's source is kept when it names this very node. Otherwise the kernel's name is
    // used, for example 8:1 resolving to .../sda/sda1 gives "/dev/sda1".
    facts.Node = sourceNumber == number ? mount.Source : "/dev/" + device.filename().string();
    facts.Removable = ReadNumber<int>(disk / "removable") == 1;
    facts.Optical = ReadNumber<int>(disk / "device/type") == kScsiTypeOptical;
    facts.LogicalSectorSize =
        ReadNumber<DWORD>(disk / "queue/logical_block_size").value_or(kKernelSectorSize);
    return facts;
}

} // namespace platform
