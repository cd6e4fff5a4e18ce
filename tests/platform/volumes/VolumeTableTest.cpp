// Drive letters and drive types over the mount table, and the pieces they are read from:
// libmount's parse of a mountinfo file and sysfs's facts about block devices.

#include "VolumeTable.h"
#include "FakeBlockSysfs.h"
#include "LinuxVolumes.h"
#include "MountTable.h"
#include "VolumeBackend.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

#include <optional>
#include <string>

namespace {

using platform::BlockDevice;
using platform::MountedFileSystem;
using platform::Volume;
using platform::VolumeTable;

// Builds an ordinary disk mount whose mount entry and block device share the same device number.
// Neither the network flag nor the pseudo flag is set, and the device is given a 512-byte sector
// size.
Volume OnDisk(std::string mountPoint, dev_t number, std::string type = "ext4")
{
    return {{std::move(mountPoint), "/dev/x", std::move(type), number, false, false},
            BlockDevice{number, "/dev/x", false, false, 512}};
}

// Builds a pseudo mount whose source equals its type and which has no block device. Every such
// mount gets device number 0:20, so only the pseudo flag and the type tell them apart.
Volume Pseudo(std::string mountPoint, std::string type)
{
    return {{std::move(mountPoint), type, type, makedev(0, 20), false, true}, std::nullopt};
}

std::string MountPointAt(const VolumeTable& table, const char* rootPath)
{
    const Volume* volume = table.Find(rootPath);
    // Returning "(none)" makes a failed lookup readable in the EXPECT_EQ message instead of
    // dereferencing null.
    return volume == nullptr ? "(none)" : volume->Mount.MountPoint;
}

// Every lettered volume as "X:mount point", A: to Z:, separated by blanks.
std::string Letters(const VolumeTable& table)
{
    // For example, a table with / and /boot on two devices gives "C:/ D:/boot".
    std::string letters;
    for (char letter = 'A'; letter <= 'Z'; ++letter) {
        const std::string root{letter, ':', '\\'};
        if (const Volume* volume = table.Find(root))
            letters += (letters.empty() ? "" : " ") + root.substr(0, 2) + volume->Mount.MountPoint;
    }
    return letters;
}

TEST(VolumeTableTest, RootIsCAndTheOtherDisksFollowInMountPointOrder)
{
    // The list is deliberately out of order. / still gets C:. /boot, /home and /srv follow
    // alphabetically as D:, E: and F:. /proc and /run are pseudo mounts and get no letter.
    const VolumeTable table({Pseudo("/proc", "proc"), OnDisk("/srv", makedev(8, 17)),
                             OnDisk("/", makedev(8, 2)), OnDisk("/boot", makedev(8, 1)),
                             Pseudo("/run", "tmpfs"), OnDisk("/home", makedev(259, 3))});
    EXPECT_EQ(Letters(table), "C:/ D:/boot E:/home F:/srv");
    // The lowercase root "c:\" finds the same volume as "C:\".
    EXPECT_EQ(MountPointAt(table, "c:\\"), "/");
}

TEST(VolumeTableTest, ADeviceMountedTwiceHasOneLetter)
{
    // btrfs subvolumes of the root's device, and a bind mount of /data.
    const VolumeTable table({OnDisk("/", makedev(8, 2), "btrfs"),
                             OnDisk("/home", makedev(8, 2), "btrfs"),
                             OnDisk("/data", makedev(8, 17)), OnDisk("/srv/data", makedev(8, 17)),
                             OnDisk("/var", makedev(8, 33))});
    // Letters go by device number. Device 8:2 keeps only / (C:). Device 8:17 is lettered once, at
    // /data, which sorts before /srv/data, and /var moves up to E:.
    EXPECT_EQ(Letters(table), "C:/ D:/data E:/var");
    // Each mount point still answers for itself.
    EXPECT_EQ(MountPointAt(table, "/srv/data"), "/srv/data");
    // The lookup of "/home/" with a trailing slash still finds /home, even though /home has no
    // letter.
    EXPECT_EQ(MountPointAt(table, "/home/"), "/home");
}

TEST(VolumeTableTest, TheLastMountOnAMountPointIsTheOneSeen)
{
    const VolumeTable table({OnDisk("/", makedev(8, 2)), OnDisk("/mnt", makedev(8, 17)),
                             OnDisk("/mnt", makedev(8, 33), "vfat")});
    // The second mount on /mnt replaces the first. D: therefore points at device 8:33 and type
    // vfat, and device 8:17 gets no letter.
    EXPECT_EQ(Letters(table), "C:/ D:/mnt");
    EXPECT_EQ(table.Find("D:\\")->Device->Number, makedev(8, 33));
    EXPECT_EQ(table.Find("/mnt")->Mount.Type, "vfat");
}

TEST(VolumeTableTest, ImagesGetNoLetter)
{
    const VolumeTable table(
        {OnDisk("/", makedev(8, 2)), OnDisk("/snap/core/1", makedev(7, 0), "squashfs"),
         OnDisk("/snap/core/2", makedev(7, 1), "squashfs"), OnDisk("/srv", makedev(8, 17))});
    // The two squashfs mounts on loop devices (major 7) are skipped, so /srv takes D:.
    EXPECT_EQ(Letters(table), "C:/ D:/srv");
}

TEST(VolumeTableTest, LettersStopAtV)
{
    // Builds / plus 30 mounts named /mnt/a upward through ASCII. Mount point order gives D: to
    // /mnt/a and so on up to V: for /mnt/s, and the remaining 11 mounts get no letter.
    std::vector<Volume> mounts{OnDisk("/", makedev(8, 0))};
    for (unsigned i = 1; i <= 30; ++i)
        mounts.push_back(
            OnDisk("/mnt/" + std::string(1, static_cast<char>('a' + i - 1)), makedev(8, i)));
    const VolumeTable table(std::move(mounts));
    // D: to V: are 19 letters.
    EXPECT_TRUE(Letters(table).ends_with(" U:/mnt/r V:/mnt/s")) << Letters(table);
}

TEST(VolumeTableTest, OnlyLettersAndMountPointsAreRootPaths)
{
    const VolumeTable table({OnDisk("/", makedev(8, 2))});
    // Every one of these paths is neither an exact "X:\" root nor a mount point in the table, so
    // Find returns null for each.
    for (const char* path : {"", "C:", "C:/", "C:\\x", "1:\\", "relative", "/nowhere"})
        EXPECT_EQ(table.Find(path), nullptr) << path;
}

struct DriveTypeCase {
    const char* what;
    Volume volume;
    UINT type;
};

// The volume must carry a block device, because its Device optional is dereferenced without a
// check.
Volume With(Volume volume, bool removable, bool optical)
{
    volume.Device->Removable = removable;
    volume.Device->Optical = optical;
    return volume;
}

// A network mount has a share as its source, the network flag set, and no block device.
Volume Network(std::string type)
{
    return {{"/net", "server:/export", std::move(type), makedev(0, 50), true, false}, std::nullopt};
}

TEST(DriveTypeTest, EachMountGetsTheKindOfDriveItIs)
{
    // The cases show how drive types are decided. A removable flag alone gives REMOVABLE, and
    // removable plus optical gives CDROM. iso9660 on a loop device is CDROM even without the
    // optical flag. Network types give REMOTE and tmpfs gives RAMDISK. Other pseudo types,
    // including overlay, and squashfs images give NO_ROOT_DIR.
    const DriveTypeCase cases[] = {
        {"ext4 on a disk", OnDisk("/", makedev(8, 2)), DRIVE_FIXED},
        {"a USB stick", With(OnDisk("/media/s", makedev(8, 17), "vfat"), true, false),
         DRIVE_REMOVABLE},
        {"a DVD drive", With(OnDisk("/media/cd", makedev(11, 0), "udf"), true, true), DRIVE_CDROM},
        {"an ISO image on a loop device", OnDisk("/mnt/iso", makedev(7, 2), "iso9660"),
         DRIVE_CDROM},
        {"an NFS share", Network("nfs4"), DRIVE_REMOTE},
        {"an SSH share", Network("fuse.sshfs"), DRIVE_REMOTE},
        {"tmpfs", Pseudo("/tmp", "tmpfs"), DRIVE_RAMDISK},
        {"proc", Pseudo("/proc", "proc"), DRIVE_NO_ROOT_DIR},
        {"cgroup", Pseudo("/sys/fs/cgroup", "cgroup2"), DRIVE_NO_ROOT_DIR},
        {"a container's overlay", Pseudo("/", "overlay"), DRIVE_NO_ROOT_DIR},
        {"a snap", OnDisk("/snap/x/1", makedev(7, 0), "squashfs"), DRIVE_NO_ROOT_DIR},
    };
    for (const DriveTypeCase& c : cases)
        EXPECT_EQ(platform::DriveTypeOf(c.volume), c.type) << c.what;
}

class MountTableTest : public testing::Test {
protected:
    // Writes the given text as a mountinfo file in the scratch folder and returns its path for
    // ReadMountTable.
    std::filesystem::path MountInfo(const std::string& text)
    {
        const auto file = folder_.path() / "mountinfo";
        testsupport::WriteFile(file, text);
        return file;
    }

    testsupport::ScratchFolder folder_;
};

TEST_F(MountTableTest, ReadsTheKernelsMountInfoWithLibmount)
{
    // The mount points come back in file order. The octal escape \040 decodes to a space,
    // fuse.sshfs counts as a network mount just as nfs4 does, and proc is marked pseudo.
    const auto mounts = platform::ReadMountTable(
        MountInfo("21 27 0:20 / /proc rw,relatime - proc proc rw\n"
                  "27 1 8:2 / / rw,relatime - ext4 /dev/sda2 rw\n"
                  "40 27 8:17 / /media/My\\040Disk rw - vfat /dev/sdb1 rw,fmask=0022\n"
                  "41 27 0:52 / /net rw - nfs4 server:/export rw,vers=4.2\n"
                  "42 27 0:53 / /home/me/remote rw - fuse.sshfs me@host:/ rw\n"));
    ASSERT_EQ(mounts.size(), 5u);
    EXPECT_EQ(mounts[0].MountPoint, "/proc");
    EXPECT_TRUE(mounts[0].Pseudo);
    EXPECT_EQ(mounts[1].MountPoint, "/");
    EXPECT_EQ(mounts[1].Source, "/dev/sda2");
    EXPECT_EQ(mounts[1].Type, "ext4");
    EXPECT_EQ(mounts[1].Device, makedev(8, 2));
    EXPECT_FALSE(mounts[1].Pseudo || mounts[1].Network);
    EXPECT_EQ(mounts[2].MountPoint, "/media/My Disk");
    EXPECT_TRUE(mounts[3].Network);
    EXPECT_TRUE(mounts[4].Network);
}

TEST_F(MountTableTest, AnUnreadableTableHasNoMounts)
{
    // A missing file and an empty file both give an empty list rather than a failure.
    EXPECT_TRUE(platform::ReadMountTable(folder_.path() / "missing").empty());
    EXPECT_TRUE(platform::ReadMountTable(MountInfo("")).empty());
}

class BlockDeviceTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The fields are name, MAJ:MIN, removable, SCSI type and sector size. sr0 has type 5 and
        // 2048-byte sectors, and the NVMe disk has 4096-byte sectors.
        sysfs_.AddDisk({"sda", "8:0", 0, 0, 512});
        sysfs_.AddPartition("sda", "sda2", "8:2");
        sysfs_.AddDisk({"sdb", "8:16", 1, 0, 512});
        sysfs_.AddPartition("sdb", "sdb1", "8:17");
        sysfs_.AddDisk({"sr0", "11:0", 1, 5, 2048});
        sysfs_.AddDisk({"nvme0n1", "259:0", 0, 0, 4096});
        sysfs_.AddPartition("nvme0n1", "nvme0n1p1", "259:1");
    }

    std::optional<BlockDevice> Find(std::string source, dev_t number)
    {
        // Looks the device up with a fixed mount point "/m" and type "ext4". Only the source and
        // the number vary between tests.
        return platform::FindBlockDevice({"/m", std::move(source), "ext4", number, false, false},
                                         sysfs_.Root());
    }

    FakeBlockSysfs sysfs_;
};

TEST_F(BlockDeviceTest, APartitionTakesItsDisksFacts)
{
    // The source is not a real node, so the node name comes from sysfs (sdb1). The removable flag
    // and the sector size come from the parent disk sdb.
    const auto stick = Find("/dev/quillaro-test-none", makedev(8, 17));
    ASSERT_TRUE(stick);
    EXPECT_EQ(stick->Number, makedev(8, 17));
    EXPECT_EQ(stick->Node, "/dev/sdb1") << "named after sysfs when the source is no node";
    EXPECT_TRUE(stick->Removable);
    EXPECT_FALSE(stick->Optical);
    EXPECT_EQ(stick->LogicalSectorSize, 512u);

    // "/dev/root" is not a usable node either, so the lookup falls back to sysfs for the name.
    const auto nvme = Find("/dev/root", makedev(259, 1));
    ASSERT_TRUE(nvme);
    EXPECT_FALSE(nvme->Removable);
    EXPECT_EQ(nvme->LogicalSectorSize, 4096u);
    EXPECT_EQ(nvme->Node, "/dev/nvme0n1p1");
}

TEST_F(BlockDeviceTest, AnOpticalDriveIsKnownByItsScsiType)
{
    const auto dvd = Find("/dev/sr0", makedev(11, 0));
    ASSERT_TRUE(dvd);
    EXPECT_TRUE(dvd->Optical);
    EXPECT_EQ(dvd->LogicalSectorSize, 2048u);
}

TEST_F(BlockDeviceTest, AnonymousDevicesWithoutANodeAreNoBlockDevice)
{
    // The numbers 0:30 and 0:31 have no /sys/dev/block link, and neither does 8:99, so none of
    // them yields a block device.
    EXPECT_FALSE(Find("tmpfs", makedev(0, 30)));
    EXPECT_FALSE(Find("/dev/quillaro-test-none", makedev(0, 31)));
    EXPECT_FALSE(Find("/dev/sdz1", makedev(8, 99))) << "no such device in sysfs";
}

// A system disk sda mounted on /, and a stick sdb1 with sectors of `stickSectorSize` bytes,
// mounted on a scratch folder by the mount table's line `Stick()`.
class LinuxVolumesTest : public testing::Test {
protected:
    void AddDisks(int stickSectorSize)
    {
        sysfs.AddDisk({"sda", "8:0", 0, 0, 512});
        sysfs.AddPartition("sda", "sda2", "8:2");
        sysfs.AddDisk({"sdb", "8:16", 1, 0, stickSectorSize});
        sysfs.AddPartition("sdb", "sdb1", "8:17");
    }
    std::string Stick() const
    {
        // Mounts partition 8:17 on the scratch folder itself, which gives the file system queries
        // at D: a real directory to measure.
        return "40 27 8:17 / " + folder.path().string() + " rw - vfat /dev/sdb1 rw\n";
    }

    struct Clusters {
        DWORD sectorsPerCluster = 0;
        DWORD bytesPerSector = 0;
    };
    // What GetDiskFreeSpaceA tells of a root path's clusters, if it answers.
    static std::optional<Clusters> ClustersOf(platform::LinuxVolumes& volumes, const char* rootPath)
    {
        Clusters clusters;
        // Null pointers are passed for the free and total cluster counts, so only the cluster
        // geometry is asked for.
        if (volumes.GetDiskFreeSpaceA(rootPath, &clusters.sectorsPerCluster,
                                      &clusters.bytesPerSector, nullptr, nullptr) != TRUE)
            return std::nullopt;
        return clusters;
    }

    // The root entry's source is /dev/root, so its node has to be taken from sysfs, which is why
    // sda2 is expected below.
    const std::string root = "27 1 8:2 / / rw - ext4 /dev/root rw\n";
    FakeBlockSysfs sysfs;
    testsupport::ScratchFolder folder;
    const std::filesystem::path mountInfo = folder.path() / "mountinfo";
};

TEST_F(LinuxVolumesTest, AnswersFromTheMountTableAndSysfs)
{
    AddDisks(512);
    testsupport::WriteFile(mountInfo, root + "21 27 0:20 / /proc rw - proc proc rw\n" + Stick());
    // The volumes are read from the scratch mountinfo file and the fake sysfs root instead of the
    // system's own.
    platform::LinuxVolumes volumes({mountInfo, sysfs.Root()});

    EXPECT_EQ(volumes.GetDriveTypeA("C:\\"), DRIVE_FIXED);
    EXPECT_EQ(volumes.GetDriveTypeA("d:\\"), DRIVE_REMOVABLE);
    // Only / and the stick are lettered, because /proc is a pseudo mount. E: is therefore
    // unassigned.
    EXPECT_EQ(volumes.GetDriveTypeA("E:\\"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(volumes.GetDriveTypeA("/proc"), DRIVE_NO_ROOT_DIR);
    // A null root path is answered as having no root directory, not as an error.
    EXPECT_EQ(volumes.GetDriveTypeA(nullptr), DRIVE_NO_ROOT_DIR);

    const auto rootVolume = volumes.LocateVolume("C:\\");
    ASSERT_TRUE(rootVolume);
    EXPECT_EQ(rootVolume->MountPoint, "/");
    EXPECT_EQ(rootVolume->Device, "/dev/sda2");
    EXPECT_EQ(volumes.LocateVolume("D:\\")->MountPoint, folder.path().string());
    EXPECT_FALSE(volumes.LocateVolume("E:\\"));

    // Sizes come from the file system at the mount point, the sector from the disk.
    const auto stick = ClustersOf(volumes, "D:\\");
    ASSERT_TRUE(stick);
    // The 512 comes from sdb's logical_block_size in the fake sysfs. The cluster size comes from
    // the real folder the stick line names.
    EXPECT_EQ(stick->bytesPerSector, 512u);
    EXPECT_GT(stick->sectorsPerCluster, 0u);
    EXPECT_FALSE(ClustersOf(volumes, "/proc")) << "no disk under proc";
}

// The table is kept between calls: a mount or an unmount in between must still show.
TEST_F(LinuxVolumesTest, SeesTheMountTableAsItIsAtEachCall)
{
    AddDisks(4096);
    // The object is built before mountinfo is written. Each call below rewrites the file and
    // expects the change to show.
    platform::LinuxVolumes volumes({mountInfo, sysfs.Root()});

    testsupport::WriteFile(mountInfo, root);
    EXPECT_EQ(volumes.GetDriveTypeA("D:\\"), DRIVE_NO_ROOT_DIR);
    testsupport::WriteFile(mountInfo, root + Stick());
    EXPECT_EQ(volumes.GetDriveTypeA("D:\\"), DRIVE_REMOVABLE);
    const auto stick = ClustersOf(volumes, "D:\\");
    ASSERT_TRUE(stick);
    // The 4096 given to AddDisks shows that the sector size is read from the stick's disk, not
    // assumed to be 512.
    EXPECT_EQ(stick->bytesPerSector, 4096u);
    testsupport::WriteFile(mountInfo, root);
    EXPECT_EQ(volumes.GetDriveTypeA("D:\\"), DRIVE_NO_ROOT_DIR);
    EXPECT_FALSE(volumes.LocateVolume("D:\\"));
}

} // namespace
