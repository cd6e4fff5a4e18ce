// The volume calls on file systems that real-mounts.sh has mounted on loop devices, checked
// against what df and blkid say about them.

#include "FileSystemIdentity.h"
#include "LinuxVolumes.h"
#include "mVolumeInfo.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <sstream>

namespace {

// An unset variable comes back as an empty string, which SetUp and the tmpfs test read as "not
// started by real-mounts.sh" and use as the signal to skip.
std::string Environment(const char* name)
{
    const char* value = std::getenv(name);
    return value == nullptr ? std::string{} : std::string(value);
}

// Runs the command through popen and collects its standard output in 256-byte chunks. If popen
// fails, the result is empty.
std::string Shell(const std::string& command)
{
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 256> buffer{};
        while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr)
            out += buffer.data();
        pclose(pipe);
    }
    // Trailing newlines are trimmed so that callers compare and parse the bare value, for example
    // "4096" from stat rather than "4096\n".
    while (!out.empty() && out.back() == '\n')
        out.pop_back();
    return out;
}

struct DfSizes {
    ULONGLONG size = 0;
    ULONGLONG used = 0;
    ULONGLONG avail = 0;
};

// The -B1 flag makes df report bytes, and tail keeps only the data line below the header. If df
// fails, nothing is extracted, the sizes stay 0, and the EXPECT_GT below reports the mount point.
DfSizes Df(const std::string& mountPoint)
{
    std::istringstream in(
        Shell("df -B1 --output=size,used,avail '" + mountPoint + "' | tail -n 1"));
    DfSizes sizes;
    in >> sizes.size >> sizes.used >> sizes.avail;
    EXPECT_GT(sizes.size, 0u) << "df cannot see " << mountPoint;
    return sizes;
}

// One file system mounted by the script, with what blkid (run as root) said of it.
struct TestMount {
    std::string mountPoint;
    std::string device;
    std::string type;
    std::string label;
    std::string uuid;
};

class RealMountsTest : public testing::TestWithParam<const char*> {
protected:
    void SetUp() override
    {
        // The test parameter picks the script's variables. For example, "VFAT" reads
        // QUILLARO_TEST_VFAT_MOUNT, QUILLARO_TEST_VFAT_DEVICE and so on.
        const std::string prefix = std::string("QUILLARO_TEST_") + GetParam();
        const auto value = [&prefix](const char* name) {
            return Environment((prefix + name).c_str());
        };
        mount_ = {value("_MOUNT"), value("_DEVICE"), value("_TYPE"), value("_LABEL"),
                  value("_UUID")};
        if (mount_.mountPoint.empty())
            GTEST_SKIP() << "run by real-mounts.sh, which mounts the file systems";
        for (char letter = 'C'; letter <= 'V'; ++letter) {
            const std::string root{letter, ':', '\\'};
            const auto location = volumes_.LocateVolume(root);
            if (location && location->MountPoint == mount_.mountPoint)
                root_ = root;
        }
        ASSERT_FALSE(root_.empty()) << mount_.mountPoint << " has no drive letter";
    }

    platform::LinuxVolumes volumes_;
    TestMount mount_;
    std::string root_;
};

TEST_P(RealMountsTest, IsAFixedVolumeOnItsLoopDevice)
{
    EXPECT_EQ(volumes_.GetDriveTypeA(root_.c_str()), DRIVE_FIXED);
    EXPECT_EQ(volumes_.GetDriveTypeA(mount_.mountPoint.c_str()), DRIVE_FIXED);
    EXPECT_EQ(volumes_.LocateVolume(root_)->Device, mount_.device);
}

TEST_P(RealMountsTest, LabelSerialAndFileSystemAreBlkids)
{
    // A 15-byte label buffer holds 14 characters and the NUL, which is why the expectation cuts
    // blkid's label with substr(0, 14).
    std::array<char, 15> label{};
    std::array<char, 6> fileSystem{};
    DWORD serial = 0;
    ASSERT_EQ(volumes_.GetVolumeInformationA(root_.c_str(), label.data(), 15, &serial, nullptr,
                                             nullptr, fileSystem.data(), 6),
              TRUE);
    EXPECT_EQ(std::string(label.data()), mount_.label.substr(0, 14));
    // The serial must come out of blkid's UUID the same way VolumeSerialFromUuid derives it. The
    // nonzero check shows that the UUID really parsed, because an unparsable UUID gives 0.
    EXPECT_EQ(serial, platform::VolumeSerialFromUuid(mount_.uuid, mount_.type));
    EXPECT_NE(serial, 0u);
    EXPECT_EQ(std::string(fileSystem.data()), mount_.type);
}

TEST_P(RealMountsTest, SizesAreDfs)
{
    const DfSizes df = Df(mount_.mountPoint);
    ULONGLONG available = 0;
    ULONGLONG total = 0;
    ULONGLONG free = 0;
    ASSERT_EQ(volumes_.GetDiskFreeSpaceExA(root_.c_str(), &available, &total, &free), TRUE);
    EXPECT_EQ(total, df.size);
    // Free bytes are size minus used, so they include blocks that df leaves out of avail. The
    // caller's available figure must equal avail.
    EXPECT_EQ(free, df.size - df.used);
    EXPECT_EQ(available, df.avail);
    EXPECT_GT(df.used, 0u);

    DWORD sectorsPerCluster = 0;
    DWORD bytesPerSector = 0;
    DWORD freeClusters = 0;
    DWORD totalClusters = 0;
    ASSERT_EQ(volumes_.GetDiskFreeSpaceA(root_.c_str(), &sectorsPerCluster, &bytesPerSector,
                                         &freeClusters, &totalClusters),
              TRUE);
    // The file system's block size from stat -f must equal one cluster. For example, a 4096-byte
    // block over 512-byte sectors needs 8 sectors per cluster.
    const ULONGLONG blockSize = std::stoull(Shell("stat -f -c %S '" + mount_.mountPoint + "'"));
    EXPECT_EQ(bytesPerSector, std::stoul(Shell("blockdev --getss '" + mount_.device + "'")));
    EXPECT_EQ(ULONGLONG{sectorsPerCluster} * bytesPerSector, blockSize);
    EXPECT_EQ(ULONGLONG{totalClusters} * blockSize, df.size);
    // Free clusters are counted from df's avail, not from size minus used as in
    // GetDiskFreeSpaceExA above.
    EXPECT_EQ(ULONGLONG{freeClusters} * blockSize, df.avail);
}

TEST_P(RealMountsTest, ItsListLineShowsTheseFigures)
{
    const DfSizes df = Df(mount_.mountPoint);
    std::int32_t total = 0;
    const auto listed = ListFixedVolumes(volumes_, total);
    const std::string where = mount_.device + " on " + mount_.mountPoint;
    // The listed volume is found by its tooltip, which has the form "<device> on <mount point>".
    const auto line = std::find_if(listed.begin(), listed.end(),
                                   [&](const ListedVolume& v) { return v.ToolTip == where; });
    ASSERT_NE(line, listed.end()) << where;

    VolumeFigures expected;
    expected.Letter = root_[0];
    expected.Label = mount_.label.substr(0, 14);
    expected.SerialNumber =
        static_cast<std::int32_t>(platform::VolumeSerialFromUuid(mount_.uuid, mount_.type));
    expected.FileSystemName = mount_.type;
    expected.TotalMB = Megabytes(df.size);
    expected.FreeMB = Megabytes(df.size - df.used);
    expected.PercentUsed = PercentUsed(expected.TotalMB, expected.FreeMB);
    // The whole formatted lines are compared, so any difference in letter, label, serial, sizes or
    // percentage shows in the output.
    EXPECT_EQ(VolumeLine(line->Figures), VolumeLine(expected));
}

// Each test above runs once with the EXT4 variables and once with the VFAT variables.
INSTANTIATE_TEST_SUITE_P(LoopDevices, RealMountsTest, testing::Values("EXT4", "VFAT"));

TEST(RealMountsDriveTypeTest, TmpfsIsARamDiskAndProcNoVolume)
{
    const std::string tmpfs = Environment("QUILLARO_TEST_TMPFS_MOUNT");
    if (tmpfs.empty())
        GTEST_SKIP() << "run by real-mounts.sh, which mounts the file systems";
    platform::LinuxVolumes volumes;
    EXPECT_EQ(volumes.GetDriveTypeA(tmpfs.c_str()), DRIVE_RAMDISK);
    // /proc and /sys are mounted but have no disk, so they count as having no root directory.
    EXPECT_EQ(volumes.GetDriveTypeA("/proc"), DRIVE_NO_ROOT_DIR);
    EXPECT_EQ(volumes.GetDriveTypeA("/sys"), DRIVE_NO_ROOT_DIR);
}

} // namespace
