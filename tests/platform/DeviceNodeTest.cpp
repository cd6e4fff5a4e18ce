// What the helper accepts as a drive's node: only the device sysfs describes, of its kind,
// opened read-only and without blocking, never through a link. /dev/null and /dev/zero stand
// in for the device and for another one of the same kind.

#include "DeviceNode.h"
#include "HangGuard.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace fs = std::filesystem;
using platform::ata::ExpectedNode;
using platform::ata::ExpectedNodeFor;
using platform::ata::OpenDeviceNode;

namespace {

dev_t DeviceNumberOf(const char* node)
{
    struct stat status {};
    EXPECT_EQ(stat(node, &status), 0) << node;
    return status.st_rdev;
}

TEST(DeviceNodeTest, SysfsTellsTheKindAndNumberOfEachNode)
{
    const testsupport::ScratchFolder sysfs;
    const auto describe = [&](const char* klass, const char* name, const char* number) {
        fs::create_directories(sysfs.path() / "class" / klass / name);
        testsupport::WriteFile(sysfs.path() / "class" / klass / name / "dev", number);
    };
    describe("block", "sda", "8:16\n");
    describe("scsi_generic", "sg1", "21:1\n");
    describe("block", "sdz", "8:x\n");
    describe("block", "sdy", "8\n");

    EXPECT_EQ(ExpectedNodeFor(sysfs.path(), "sda"), (ExpectedNode{true, makedev(8, 16)}));
    EXPECT_EQ(ExpectedNodeFor(sysfs.path(), "sg1"), (ExpectedNode{false, makedev(21, 1)}));
    for (const char* unknown : {"sdb", "sdz", "sdy"})
        EXPECT_EQ(ExpectedNodeFor(sysfs.path(), unknown), std::nullopt) << unknown;
}

TEST(DeviceNodeTest, OpensTheExpectedDeviceReadOnlyAndWithoutBlocking)
{
    const ExpectedNode null{false, DeviceNumberOf("/dev/null")};
    const int fd = OpenDeviceNode("/dev/null", null);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    const int flags = fcntl(fd, F_GETFL);
    EXPECT_EQ(flags & O_ACCMODE, O_RDONLY);
    EXPECT_NE(flags & O_NONBLOCK, 0);
    EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << "the descriptor would outlive an exec";
    close(fd);
}

// Whatever else stands at the path is refused before a command could go through it.
TEST(DeviceNodeTest, RefusesEverythingButTheExpectedDevice)
{
    const testsupport::ScratchFolder dev;
    const fs::path link = dev.path() / "link";
    const fs::path fifo = dev.path() / "fifo";
    const fs::path file = dev.path() / "file";
    fs::create_symlink("/dev/null", link);
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    testsupport::WriteFile(file, "");
    const dev_t nullNumber = DeviceNumberOf("/dev/null");

    const struct {
        const char* what;
        fs::path node;
        ExpectedNode expected;
        int error;
    } refused[] = {
        {"another device of the kind", "/dev/zero", {false, nullNumber}, ENODEV},
        {"the number as a block device", "/dev/null", {true, nullNumber}, ENODEV},
        {"a link to the device", link, {false, nullNumber}, ELOOP},
        {"a FIFO", fifo, {false, nullNumber}, ENODEV},
        {"a regular file", file, {false, nullNumber}, ENODEV},
        {"nothing", dev.path() / "missing", {false, nullNumber}, ENOENT},
    };
    const testsupport::HangGuard guard; // a FIFO opened blocking waits for a writer forever
    for (const auto& node : refused) {
        errno = 0;
        EXPECT_EQ(OpenDeviceNode(node.node, node.expected), -1) << node.what;
        EXPECT_EQ(errno, node.error) << node.what;
    }
}

} // namespace
