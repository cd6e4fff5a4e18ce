/*
 * Decides whether a caller may change a drive. DriveTopology gives the drive's disk nodes under
 * /dev, and lstat confirms that each one is the device sysfs names for it. Each node's group and
 * group-write bit are then collected, and the answer is ChangesDrive only when the caller is in a
 * writing group of every node. A node that fails the check makes the drive root's alone to change.
 */
#include "DriveChangeGrant.h"

#include "DriveTopology.h"

#include <algorithm>
#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ata {
namespace {

namespace fs = std::filesystem;

// The block devices sysfs lists below an NVMe controller: its namespaces ("nvme0n1"), and with
// multipathing their hidden paths ("nvme0c0n1"), which have no node.
std::vector<std::string> NamespacesOf(const fs::path& sysfsRoot, const std::string& controller)
{
    std::vector<std::string> names;
    std::error_code error;
    // On a folder that cannot be listed, the iterator starts at its end and the result is empty;
    // entries with no class/block/<name>/dev, such as the controller's own attributes, are
    // skipped.
    for (const auto& entry : fs::directory_iterator(sysfsRoot / "class/nvme" / controller, error)) {
        const std::string name = entry.path().filename().string();
        if (fs::exists(sysfsRoot / "class/block" / name / "dev", error))
            names.push_back(name);
    }
    // Sorted so the nodes come in the same order whatever order the directory lists them in.
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

Caller Caller::OfThisProcess()
{
    Caller caller{getuid(), {getgid()}};
    const int count = getgroups(0, nullptr);
    if (count > 0) {
        std::vector<gid_t> supplementary(static_cast<std::size_t>(count));
        const int read = getgroups(count, supplementary.data());
        // If the group count grows between the two calls, getgroups fails with -1, and only the
        // real group is kept; otherwise only the entries it filled are appended.
        if (read > 0)
            caller.groups.insert(caller.groups.end(), supplementary.begin(),
                                 supplementary.begin() + read);
    }
    return caller;
}

disk::Access GrantedAccess(const Caller& caller, std::span<const NodeGroup> diskNodes)
{
    if (caller.user == 0)
        return disk::Access::ChangesDrive;
    const auto writesThroughGroup = [&](const NodeGroup& node) {
        return node.groupMayWrite && std::find(caller.groups.begin(), caller.groups.end(),
                                               node.group) != caller.groups.end();
    };
    // all_of is true on an empty span, so the emptiness test is what keeps a drive without nodes
    // root's alone. Example: nodes {disk, writable} and {disk, not writable} give Read even to a
    // member of disk.
    return !diskNodes.empty() && std::all_of(diskNodes.begin(), diskNodes.end(), writesThroughGroup)
               ? disk::Access::ChangesDrive
               : disk::Access::Read;
}

std::optional<NodeGroup> GroupOfNode(const fs::path& node, const ExpectedNode& expected)
{
    struct stat status {};
    // lstat does not follow a link, so a symlink fails the S_ISBLK/S_ISCHR test below and yields
    // nothing.
    if (lstat(node.c_str(), &status) != 0)
        return std::nullopt;
    const bool isExpected = (expected.block ? S_ISBLK(status.st_mode) : S_ISCHR(status.st_mode)) &&
                            status.st_rdev == expected.number;
    if (!isExpected)
        return std::nullopt;
    return NodeGroup{status.st_gid, (status.st_mode & S_IWGRP) != 0};
}

std::vector<fs::path> DiskNodesAt(const fs::path& sysfsRoot, const fs::path& devRoot, int position)
{
    const DriveTopology topology(sysfsRoot);
    const auto node = topology.DeviceNodeAt(position, devRoot);
    if (!node)
        return {};
    if (topology.ClassAt(position) != DriveClass::Nvme)
        return {*node};
    std::vector<fs::path> namespaces;
    for (const std::string& name : NamespacesOf(sysfsRoot, node->filename().string()))
        namespaces.push_back(devRoot / name);
    return namespaces;
}

disk::Access AccessToDriveAt(const Caller& caller, const fs::path& sysfsRoot,
                             const fs::path& devRoot, int position)
{
    std::vector<NodeGroup> groups;
    for (const fs::path& node : DiskNodesAt(sysfsRoot, devRoot, position)) {
        struct stat status {};
        // A node that does not exist is skipped; any other lstat error falls through to
        // GroupOfNode, which fails as well. If every node is skipped, groups stays empty and the
        // drive is root's alone.
        if (lstat(node.c_str(), &status) != 0 && errno == ENOENT)
            continue; // a multipath namespace's hidden path
        const auto expected = ExpectedNodeFor(sysfsRoot, node.filename().string());
        const auto group = expected ? GroupOfNode(node, *expected) : std::nullopt;
        if (!group)
            return GrantedAccess(caller, {}); // something else stands there: root's alone
        groups.push_back(*group);
    }
    return GrantedAccess(caller, groups);
}

} // namespace platform::ata
