// The kernel's mount table as libmount reads it, then the drive letters over its mounts.

#include "FuzzSupport.h"
#include "MountTable.h"
#include "VolumeTable.h"

#include <sys/mman.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <set>
#include <string>

namespace {

// ReadMountTable reads a file, as the kernel's table is one: the input goes into a file in
// memory, named by its descriptor.
std::filesystem::path MountInfoFile(std::string_view text)
{
    static const int file = memfd_create("mountinfo", MFD_CLOEXEC);
    Require(file >= 0, "a file in memory can be made");
    Require(ftruncate(file, 0) == 0 &&
                pwrite(file, text.data(), text.size(), 0) == static_cast<ssize_t>(text.size()),
            "the input can be written to it");
    return "/proc/self/fd/" + std::to_string(file);
}

// Sysfs stays out of it: a mount with a device number is on a fixed disk.
std::vector<platform::Volume> OnFixedDisks(std::vector<platform::MountedFileSystem> mounts)
{
    std::vector<platform::Volume> volumes;
    for (platform::MountedFileSystem& mount : mounts) {
        std::optional<platform::BlockDevice> device;
        if (major(mount.Device) != 0)
            device = platform::BlockDevice{mount.Device, mount.Source, false, false, 512};
        volumes.push_back({std::move(mount), std::move(device)});
    }
    return volumes;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto mounts = platform::ReadMountTable(MountInfoFile(AsText(data, size)));
    const platform::VolumeTable table(OnFixedDisks(mounts));

    std::set<dev_t> lettered;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const platform::Volume* volume = table.Find(std::string(1, letter) + ":\\");
        if (volume == nullptr)
            continue;
        Require(letter >= 'C' && letter <= 'V', "letters run from C: to V:");
        Require(!volume->Device || lettered.insert(volume->Device->Number).second,
                "a device has one letter");
        platform::DriveTypeOf(*volume);
    }
    for (const platform::MountedFileSystem& mount : mounts)
        table.Find(mount.MountPoint);
    return 0;
}
