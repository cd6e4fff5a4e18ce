#pragma once
// Who may change a drive through a helper (start or abort its self-test): root, and a caller
// who can already write the drive's disk nodes through their group, as the members of "disk"
// can on Debian. Nobody gains a right they did not have; everyone else is served reads only.
// The decision is a pure function of the caller and the nodes; the helpers feed it both.

#include "DeviceNode.h"
#include "DiskRequest.h"

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <sys/types.h>
#include <vector>

namespace platform::ata {

// The user a helper serves, as the program that started it runs: the real user (a helper
// installed with file capabilities keeps it) and every group it is in, the real one and the
// supplementary ones.
struct Caller {
    uid_t user = 0;
    std::vector<gid_t> groups;

    static Caller OfThisProcess();
};

// A disk node's group, and whether that group may write the node.
struct NodeGroup {
    gid_t group = 0;
    bool groupMayWrite = false;

    friend bool operator==(const NodeGroup&, const NodeGroup&) = default;
};

// ChangesDrive for root, and for a caller in the group of each of the drive's disk nodes where
// that group may write the node; Read for everyone else. A drive without disk nodes is root's
// alone to change.
disk::Access GrantedAccess(const Caller& caller, std::span<const NodeGroup> diskNodes);

// The group of `node` when it is the device `expected` (never through a link); nothing for
// anything else or no node at all.
std::optional<NodeGroup> GroupOfNode(const std::filesystem::path& node,
                                     const ExpectedNode& expected);

// The disk nodes under devRoot whose writers may change the drive at `position`: an ATA
// device's own node; an NVMe controller's namespaces (its block devices, not the controller's
// node, which is root's alone). Nothing when the position holds no drive.
std::vector<std::filesystem::path> DiskNodesAt(const std::filesystem::path& sysfsRoot,
                                               const std::filesystem::path& devRoot, int position);

// What the caller may do to the drive at `position` on this system: every one of its disk
// nodes must be the kernel's own device for its group to count.
disk::Access AccessToDriveAt(const Caller& caller, const std::filesystem::path& sysfsRoot,
                             const std::filesystem::path& devRoot, int position);

} // namespace platform::ata
