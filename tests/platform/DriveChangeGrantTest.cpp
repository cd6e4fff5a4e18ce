// Who may start or abort a drive's self-test through a helper: root, and the callers who can
// already write the drive's disk nodes through their group.

#include "DriveChangeGrant.h"
#include "FakeSysfs.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/sysmacros.h>

using namespace platform::ata;
using platform::disk::Access;

namespace {

constexpr gid_t kDisk = 6;   // Debian's disk group
constexpr gid_t kCdrom = 24; // and its cdrom group
// An ordinary user and group; they appear only in the cases, so no grant below ever comes from
// them.
constexpr gid_t kUsers = 100;
constexpr uid_t kUser = 1000;

} // namespace

// Root, meaning user 0, changes the drive whatever its nodes are. Any other caller needs one of
// its groups to own each node, and that node must be writable by the group. With no node at all,
// the caller only gets Read. Group 0 without user 0 counts as nothing special.
TEST(DriveChangeGrant, RootAndTheWritingGroupsMembersMayChangeTheDrive)
{
    // Each NodeGroup pairs a node's owning group with whether that group may write the node.
    const NodeGroup diskNode{kDisk, true};
    const NodeGroup readOnlyForGroup{kDisk, false};
    const NodeGroup cdromNode{kCdrom, true};
    const struct {
        const char* what;
        Caller caller;
        std::vector<NodeGroup> nodes;
        Access expected;
    } cases[] = {
        {"root", {0, {0}}, {diskNode}, Access::ChangesDrive},
        {"root, the drive without a node", {0, {0}}, {}, Access::ChangesDrive},
        {"a user in disk (supplementary)",
         {kUser, {kUser, kUsers, kDisk}},
         {diskNode},
         Access::ChangesDrive},
        {"a user whose own group is disk", {kUser, {kDisk}}, {diskNode}, Access::ChangesDrive},
        {"a plain user", {kUser, {kUser, kUsers}}, {diskNode}, Access::Read},
        {"a user with no groups", {kUser, {}}, {diskNode}, Access::Read},
        {"a user in disk, the node not writable by its group",
         {kUser, {kDisk}},
         {readOnlyForGroup},
         Access::Read},
        {"a user in disk, no node to judge by", {kUser, {kDisk}}, {}, Access::Read},
        {"a user in disk, one of two namespaces another group's",
         {kUser, {kDisk}},
         {diskNode, cdromNode},
         Access::Read},
        {"a user in both groups of two namespaces",
         {kUser, {kCdrom, kDisk}},
         {diskNode, cdromNode},
         Access::ChangesDrive},
        {"group 0 is not root", {kUser, {0}}, {NodeGroup{0, false}}, Access::Read},
    };
    for (const auto& c : cases)
        EXPECT_EQ(GrantedAccess(c.caller, c.nodes), c.expected) << c.what;
}

TEST(DriveChangeGrant, TheCallerIsTheRealUserWithAllItsGroups)
{
    // The test checks the result against getuid and getgid, so the caller is the real user and not
    // the effective one. The primary group comes first in the list.
    const Caller caller = Caller::OfThisProcess();
    EXPECT_EQ(caller.user, getuid());
    ASSERT_FALSE(caller.groups.empty());
    EXPECT_EQ(caller.groups.front(), getgid());
    // getgroups with a zero count only returns how many supplementary groups there are. The second
    // call fills the vector, and every group it holds must also be among the caller's groups.
    std::vector<gid_t> supplementary(static_cast<std::size_t>(getgroups(0, nullptr)));
    getgroups(static_cast<int>(supplementary.size()), supplementary.data());
    for (const gid_t group : supplementary)
        EXPECT_NE(std::find(caller.groups.begin(), caller.groups.end(), group), caller.groups.end())
            << group;
}

// /dev/null stands in for a disk node: a character device every system has, root's group,
// writable by it.
TEST(DriveChangeGrant, OnlyTheKernelsOwnDeviceCountsAsTheNode)
{
    struct stat null {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    // The flag says whether a block device is expected, and st_rdev gives the device number the
    // node must carry.
    const ExpectedNode nullDevice{false, null.st_rdev};
    // When the node matches, the result is the node's group and its group-write bit, read from
    // stat.
    EXPECT_EQ(GroupOfNode("/dev/null", nullDevice),
              (NodeGroup{null.st_gid, (null.st_mode & S_IWGRP) != 0}));

    const testsupport::ScratchFolder dev;
    // A link that leads to the expected device is still refused, as the first refused case shows.
    std::filesystem::create_symlink("/dev/null", dev.path() / "sda");
    testsupport::WriteFile(dev.path() / "sdb", "");
    const struct {
        const char* what;
        std::filesystem::path node;
        ExpectedNode expected;
    } refused[] = {
        {"a link to the device", dev.path() / "sda", nullDevice},
        {"a plain file", dev.path() / "sdb", nullDevice},
        {"no node", dev.path() / "sdc", nullDevice},
        {"a character device where a block device belongs", "/dev/null", {true, null.st_rdev}},
        {"another device", "/dev/null", {false, makedev(8, 0)}},
    };
    for (const auto& r : refused)
        EXPECT_FALSE(GroupOfNode(r.node, r.expected)) << r.what;
}

TEST(DriveChangeGrant, AnAtaDrivesNodeIsItsOwnAnNvmeDrivesAreItsNamespaces)
{
    // In this tree, position 0 is nvme0 with two namespaces, position 1 is nvme1 with none,
    // position 2 is the ATA disk sda, and position 3 is empty.
    FakeSysfs sysfs;
    sysfs.AddNvme("nvme0", "0000:01:00.0");
    sysfs.AddNamespace("nvme0", "nvme0n1", "259:0");
    sysfs.AddNamespace("nvme0", "nvme0n2", "259:1");
    sysfs.AddNvme("nvme1", "0000:02:00.0", "242:1");
    sysfs.AddDevice(1, 0, "ata", "sda");
    // The results are paths built under this root, so the folder never has to exist.
    const std::filesystem::path dev = "/devroot";
    EXPECT_EQ(DiskNodesAt(sysfs.Root(), dev, 0),
              (std::vector<std::filesystem::path>{dev / "nvme0n1", dev / "nvme0n2"}));
    EXPECT_TRUE(DiskNodesAt(sysfs.Root(), dev, 1).empty()) << "a controller without namespaces";
    EXPECT_EQ(DiskNodesAt(sysfs.Root(), dev, 2), (std::vector<std::filesystem::path>{dev / "sda"}));
    EXPECT_TRUE(DiskNodesAt(sysfs.Root(), dev, 3).empty()) << "no drive";
}

// On the live system, with /dev/null standing in for a disk's generic SCSI node.
TEST(DriveChangeGrant, TheNodesGroupDecidesAndOnlyTheKernelsOwnDeviceCounts)
{
    struct stat null {};
    ASSERT_EQ(stat("/dev/null", &null), 0);
    FakeSysfs sysfs;
    // Position 0's generic SCSI node is described with /dev/null's own major:minor, so under the
    // real /dev it is found as /dev/null.
    sysfs.AddDevice(1, 0, "ata", "null", "scsi_generic");
    sysfs.DescribeNode("scsi_generic", "null",
                       std::to_string(major(null.st_rdev)) + ":" +
                           std::to_string(minor(null.st_rdev)));
    sysfs.AddDevice(1, 1, "ata", "sda");
    sysfs.DescribeNode("block", "sda", "8:0");
    // The member holds /dev/null's group. The stranger holds only the next group id, so it can
    // never match.
    const Caller member{kUser, {kUsers, null.st_gid}};
    const Caller stranger{kUser, {static_cast<gid_t>(null.st_gid + 1)}};
    // The member's grant depends on the group-write bit, so without it the rest of this test would
    // prove nothing.
    ASSERT_NE(null.st_mode & S_IWGRP, 0U) << "its group may write it";
    EXPECT_EQ(AccessToDriveAt(member, sysfs.Root(), "/dev", 0), Access::ChangesDrive);
    EXPECT_EQ(AccessToDriveAt(stranger, sysfs.Root(), "/dev", 0), Access::Read);

    const testsupport::ScratchFolder dev;
    // Position 1's node is a plain file, so no group can grant access through it. Even anyGroup,
    // which holds group 0, kDisk and its own group, gets only Read, while root still changes the
    // drive.
    testsupport::WriteFile(dev.path() / "sda", ""); // a plain file where the disk node belongs
    const Caller anyGroup{kUser, {0, kDisk, kUsers, getgid()}};
    EXPECT_EQ(AccessToDriveAt(anyGroup, sysfs.Root(), dev.path(), 1), Access::Read);
    EXPECT_EQ(AccessToDriveAt({0, {0}}, sysfs.Root(), dev.path(), 1), Access::ChangesDrive);
    // The fake tree has no device at position 2.
    EXPECT_EQ(AccessToDriveAt(anyGroup, sysfs.Root(), dev.path(), 2), Access::Read) << "no drive";
}
