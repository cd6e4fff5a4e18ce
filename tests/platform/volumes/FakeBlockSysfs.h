#pragma once
// A throw-away sysfs with block devices: /sys/dev/block/MAJ:MIN links to the device's folder,
// a partition's folder sits inside its disk's, and the disk holds the removable flag, the SCSI
// type and the logical sector size.

#include "ScratchFolder.h"

#include <filesystem>
#include <string>

class FakeBlockSysfs {
public:
    struct Disk {
        std::string name;
        std::string number; // "8:0"
        int removable = 0;
        int scsiType = 0; // 5: CD/DVD
        int sectorSize = 512;
    };

    void AddDisk(const Disk& disk)
    {
        const std::filesystem::path folder = Devices() / disk.name;
        std::filesystem::create_directories(folder / "queue");
        std::filesystem::create_directories(folder / "device");
        testsupport::WriteFile(folder / "removable", std::to_string(disk.removable) + "\n");
        testsupport::WriteFile(folder / "device/type", std::to_string(disk.scsiType) + "\n");
        testsupport::WriteFile(folder / "queue/logical_block_size",
                               std::to_string(disk.sectorSize) + "\n");
        Link(disk.number, folder);
    }

    void AddPartition(const std::string& disk, const std::string& name, const std::string& number)
    {
        const std::filesystem::path folder = Devices() / disk / name;
        std::filesystem::create_directories(folder);
        testsupport::WriteFile(folder / "partition", "1\n");
        Link(number, folder);
    }

    const std::filesystem::path& Root() const { return root_.path(); }

private:
    std::filesystem::path Devices() const { return Root() / "devices/block"; }

    void Link(const std::string& number, const std::filesystem::path& folder)
    {
        std::filesystem::create_directories(Root() / "dev/block");
        std::filesystem::create_directory_symlink(folder, Root() / "dev/block" / number);
    }

    testsupport::ScratchFolder root_;
};
