#pragma once
// Opening a drive's node in the helper. Whatever stands at the path in /dev is checked before
// a command is sent through it: the node is opened read-only, without blocking (a FIFO put
// there must not hold the helper) and never through a link, and it is kept only when it is the
// very device the kernel describes in sysfs, of the kind it describes.

#include <filesystem>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform::ata {

struct ExpectedNode {
    bool block = true; // a block device (sd, sr), else a character device (sg, nvme)
    dev_t number = 0;

    friend bool operator==(const ExpectedNode&, const ExpectedNode&) = default;
};

// What the node called `name` must be, from <sysfsRoot>/class/block/<name>/dev or, for a
// generic SCSI node, class/scsi_generic/<name>/dev, or, for an NVMe controller,
// class/nvme/<name>/dev; nothing when sysfs describes no such node.
std::optional<ExpectedNode> ExpectedNodeFor(const std::filesystem::path& sysfsRoot,
                                            const std::string& name);

// The descriptor of the node, opened O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC, or -1
// with errno set: ELOOP for a link, ENODEV for anything but the expected device.
int OpenDeviceNode(const std::filesystem::path& node, const ExpectedNode& expected);

} // namespace platform::ata
