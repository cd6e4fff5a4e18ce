/*
 * Works out from sysfs which device a node name should stand for, then opens the /dev node and
 * keeps the descriptor only when fstat on that open descriptor shows the same kind (block or
 * character) and the same device number. ExpectedNodeFor comes first and OpenDeviceNode second.
 * Because the check runs on the opened file rather than on the path again, the file that was
 * checked is the one commands go through.
 */
#include "DeviceNode.h"

#include "SysfsLine.h"

#include <cerrno>
#include <charconv>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace platform::ata {
namespace {

// "8:16\n", as sysfs writes a device number.
std::optional<dev_t> DeviceNumberIn(const std::filesystem::path& file)
{
    const std::optional<std::string> line = SysfsLine(file);
    if (!line)
        return std::nullopt;
    const std::string& text = *line;
    unsigned major = 0;
    unsigned minor = 0;
    const char* end = text.data() + text.size();
    // from_chars stops at the first non-digit, so for "8:16" major is 8 and colon points at ':'; a
    // missing or different separator refuses the line.
    const auto [colon, majorError] = std::from_chars(text.data(), end, major);
    if (majorError != std::errc{} || colon == end || *colon != ':')
        return std::nullopt;
    const auto [rest, minorError] = std::from_chars(colon + 1, end, minor);
    // Any text left after the minor number, as in "8:16x", refuses the line.
    if (minorError != std::errc{} || rest != end)
        return std::nullopt;
    return makedev(major, minor);
}

} // namespace

std::optional<ExpectedNode> ExpectedNodeFor(const std::filesystem::path& sysfsRoot,
                                            const std::string& name)
{
    const struct {
        const char* sysfsClass;
        bool block;
    } kinds[] = {{"block", true}, {"scsi_generic", false}, {"nvme", false}};
    // The classes are tried in order and the first readable dev file wins, so a name found under
    // block is taken as a block device even if scsi_generic or nvme also list it.
    for (const auto& kind : kinds) {
        const auto number = DeviceNumberIn(sysfsRoot / "class" / kind.sysfsClass / name / "dev");
        if (number)
            return ExpectedNode{kind.block, *number};
    }
    return std::nullopt;
}

int OpenDeviceNode(const std::filesystem::path& node, const ExpectedNode& expected)
{
    const int fd = open(node.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return -1;
    struct stat status {};
    const bool isExpected = fstat(fd, &status) == 0 &&
                            (expected.block ? S_ISBLK(status.st_mode) : S_ISCHR(status.st_mode)) &&
                            status.st_rdev == expected.number;
    if (!isExpected) {
        close(fd);
        // errno is set after close, so nothing close does to errno can replace the ENODEV that
        // callers read.
        errno = ENODEV;
        return -1;
    }
    return fd;
}

} // namespace platform::ata
