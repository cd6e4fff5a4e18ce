// The program folder on disk: whole-file replacement that never leaves half a file or a stray
// temporary file behind, bounded reading of whatever the file holds, and where the folder lies.

#include "FolderOnDisk.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <vector>

#include <cerrno>

#ifndef _WIN32
#include "StateFolder.h"

#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;
using platform::FolderOnDisk;
using platform::LineLimits;
using Kind = platform::FolderEntry::Kind;
using testsupport::ReadFile;
using testsupport::WriteFile;

namespace {

constexpr LineLimits kLimits{260, 1024};

std::vector<std::string> Names(const fs::path& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

#ifndef _WIN32
// Files larger than `bytes` cannot be written while this lives, as on a full disk.
class ScopedFileSizeLimit {
public:
    explicit ScopedFileSizeLimit(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &previous_);
        previousHandler_ = std::signal(SIGXFSZ, SIG_IGN); // the write fails with EFBIG instead
        rlimit limit = previous_;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~ScopedFileSizeLimit()
    {
        ::setrlimit(RLIMIT_FSIZE, &previous_);
        std::signal(SIGXFSZ, previousHandler_);
    }
    ScopedFileSizeLimit(const ScopedFileSizeLimit&) = delete;
    ScopedFileSizeLimit& operator=(const ScopedFileSizeLimit&) = delete;

private:
    rlimit previous_{};
    void (*previousHandler_)(int) = nullptr;
};
#endif

#ifndef _WIN32
constexpr uid_t kSomeUser = 64123;  // owns nothing on the machine
constexpr uid_t kOtherUser = 64124; // nor does this one

// Runs `work` in a child process as `user` (with the group of the same number and no others)
// and returns what it returned. Needs root.
std::string RunAs(uid_t user, const std::function<std::string()>& work)
{
    int pipeEnds[2];
    if (::pipe(pipeEnds) != 0)
        return "no pipe";
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(pipeEnds[0]);
        std::string result = "cannot become the user";
        if (::setgroups(0, nullptr) == 0 && ::setresgid(user, user, user) == 0 &&
            ::setresuid(user, user, user) == 0)
            result = work();
        const bool written = ::write(pipeEnds[1], result.data(), result.size()) ==
                             static_cast<ssize_t>(result.size());
        ::_exit(written ? 0 : 1);
    }
    ::close(pipeEnds[1]);
    std::string result;
    char buffer[512];
    for (ssize_t got; (got = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;)
        result.append(buffer, static_cast<std::size_t>(got));
    ::close(pipeEnds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? result : "the child failed";
}

// The process's umask for one scope.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : previous_(::umask(mask)) {}
    ~ScopedUmask() { ::umask(previous_); }
    ScopedUmask(const ScopedUmask&) = delete;
    ScopedUmask& operator=(const ScopedUmask&) = delete;

private:
    mode_t previous_;
};

// Checks file access as an ordinary user would meet it, for one scope of a test run as root.
class FileAccessAsUser {
public:
    FileAccessAsUser()
    {
        ::setfsgid(kSomeUser);
        ::setfsuid(kSomeUser);
    }
    ~FileAccessAsUser()
    {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    FileAccessAsUser(const FileAccessAsUser&) = delete;
    FileAccessAsUser& operator=(const FileAccessAsUser&) = delete;
};

// Makes the file immutable for one scope: no one may unlink it, root included. False when the
// flag cannot be set (it needs root and a file system that has it).
class ImmutableFile {
public:
    explicit ImmutableFile(const fs::path& file) : fd_(::open(file.c_str(), O_RDONLY))
    {
        set_ = fd_ >= 0 && ::ioctl(fd_, FS_IOC_GETFLAGS, &flags_) == 0 &&
               (flags_ |= FS_IMMUTABLE_FL, ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_) == 0);
    }
    ~ImmutableFile()
    {
        if (set_) {
            flags_ &= ~FS_IMMUTABLE_FL;
            ::ioctl(fd_, FS_IOC_SETFLAGS, &flags_);
        }
        if (fd_ >= 0)
            ::close(fd_);
    }
    ImmutableFile(const ImmutableFile&) = delete;
    ImmutableFile& operator=(const ImmutableFile&) = delete;

    explicit operator bool() const { return set_; }

private:
    int fd_;
    int flags_ = 0;
    bool set_ = false;
};
#endif

class FolderOnDiskTest : public testing::Test {
protected:
    testsupport::ScratchFolder scratch;
    FolderOnDisk folder{scratch.path()};
};

TEST_F(FolderOnDiskTest, WritesTheWholeContentAndNothingElse)
{
    ASSERT_TRUE(folder.WriteWholeFile("smdata.bin", "old\r\n"));
    ASSERT_TRUE(folder.WriteWholeFile("smdata.bin", " 1 \r\n 30 \r\n"));
    EXPECT_EQ(ReadFile(scratch.path() / "smdata.bin"), " 1 \r\n 30 \r\n");
    EXPECT_EQ(Names(scratch.path()), std::vector<std::string>{"smdata.bin"});
    EXPECT_TRUE(folder.FileExists("smdata.bin"));
    EXPECT_EQ(folder.ReadLines("smdata.bin", kLimits), (std::vector<std::string>{" 1 ", " 30 "}));
}

// A file holds a content only byte for byte: a line end, a byte more or less, a byte that
// differs past the first piece read, or anything but a regular file holds something else.
TEST_F(FolderOnDiskTest, HoldsExactlyTheBytesOnDiskAndNothingElse)
{
    const std::string content = " 1 \r\n 30 \r\n";
    std::string large(200'000, 'x'); // more than one piece of reading
    large.back() = '\n';
    WriteFile(scratch.path() / "smdata.bin", content);
    WriteFile(scratch.path() / "large", large);
    WriteFile(scratch.path() / "empty", "");
    fs::create_directory(scratch.path() / "folder");
    const struct {
        const char* name;
        const char* file;
        std::string content;
        bool holds;
    } cases[] = {
        {"the same bytes", "smdata.bin", content, true},
        {"LF for CR LF", "smdata.bin", " 1 \n 30 \n", false},
        {"a byte more on disk", "smdata.bin", content.substr(0, content.size() - 1), false},
        {"a byte less on disk", "smdata.bin", content + "\n", false},
        {"nothing against something", "smdata.bin", "", false},
        {"an empty file", "empty", "", true},
        {"a large file", "large", large, true},
        {"its last byte other", "large", large.substr(0, large.size() - 1) + "x", false},
        {"a missing file", "missing", "", false},
        {"a folder", "folder", "", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(folder.FileHolds(c.file, c.content), c.holds) << c.name;
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((scratch.path() / "fifo").c_str(), 0600), 0);
    EXPECT_FALSE(folder.FileHolds("fifo", "")) << "a FIFO, not waited for";
#endif
}

#ifndef _WIN32
TEST_F(FolderOnDiskTest, AFailedWriteLeavesThePreviousFileWhole)
{
    WriteFile(scratch.path() / "smdata.bin", "previous\r\n");
    {
        const ScopedFileSizeLimit fullDisk(4);
        EXPECT_FALSE(folder.WriteWholeFile("smdata.bin", "a longer new content\r\n"));
    }
    EXPECT_EQ(ReadFile(scratch.path() / "smdata.bin"), "previous\r\n");
    EXPECT_EQ(Names(scratch.path()), std::vector<std::string>{"smdata.bin"});
}
#endif

TEST_F(FolderOnDiskTest, ADirectoryInTheFilesPlaceIsNoFileAndStaysAsItIs)
{
    fs::create_directory(scratch.path() / "smdata.bin");
    WriteFile(scratch.path() / "smdata.bin" / "inside", "kept");

    EXPECT_FALSE(folder.FileExists("smdata.bin"));
    EXPECT_EQ(folder.ReadLines("smdata.bin", kLimits), std::nullopt);
    EXPECT_FALSE(folder.WriteWholeFile("smdata.bin", " 1 \r\n"));
    EXPECT_EQ(ReadFile(scratch.path() / "smdata.bin" / "inside"), "kept");
    EXPECT_EQ(Names(scratch.path()), std::vector<std::string>{"smdata.bin"});
}

#ifndef _WIN32
TEST_F(FolderOnDiskTest, AFifoInTheFilesPlaceIsNotWaitedFor)
{
    ASSERT_EQ(::mkfifo((scratch.path() / "smdata.bin").c_str(), 0600), 0);
    EXPECT_FALSE(folder.FileExists("smdata.bin"));
    EXPECT_EQ(folder.ReadLines("smdata.bin", kLimits), std::nullopt);
}
#endif

TEST_F(FolderOnDiskTest, AGigabyteFileIsReadOnlyUpToTheLimits)
{
    // Sparse: a gigabyte of NUL bytes without a single line end, at no cost to the disk.
    const fs::path file = scratch.path() / "smdata.bin";
    WriteFile(file, "");
    fs::resize_file(file, std::uintmax_t{1} << 30);
    const auto lines = folder.ReadLines("smdata.bin", kLimits);
    ASSERT_TRUE(lines.has_value());
    EXPECT_EQ(*lines, std::vector<std::string>{std::string(1024, '\0')});
}

TEST_F(FolderOnDiskTest, MissingFile)
{
    EXPECT_FALSE(folder.FileExists("smdata.bin"));
    EXPECT_EQ(folder.ReadLines("smdata.bin", kLimits), std::nullopt);
}

TEST_F(FolderOnDiskTest, EntriesAreTheNamesOwnNotWhatTheyLeadTo)
{
    WriteFile(scratch.path() / "help.htm", "help");
    fs::create_directory(scratch.path() / "smdata.bin");
    EXPECT_EQ(folder.Entry("help.htm").Type, Kind::RegularFile);
    EXPECT_EQ(folder.Entry("smdata.bin").Type, Kind::Other);
    EXPECT_EQ(folder.Entry(".").Type, Kind::Other);
    EXPECT_EQ(folder.Entry("License.txt").Type, Kind::Missing);
#ifndef _WIN32
    fs::create_symlink(scratch.path() / "help.htm", scratch.path() / "License.txt");
    EXPECT_EQ(folder.Entry("License.txt").Type, Kind::Other) << "a link to a file";
    ASSERT_EQ(::mkfifo((scratch.path() / "quillaro").c_str(), 0600), 0);
    EXPECT_EQ(folder.Entry("quillaro").Type, Kind::Other);
#endif
}

// The name goes, a link rather than what it points to; a folder in its place stays whole.
TEST_F(FolderOnDiskTest, RemovesTheNameAndNothingBeyondIt)
{
    const testsupport::ScratchFolder outside;
    WriteFile(outside.path() / "License.txt", "license");
    WriteFile(scratch.path() / "help.htm", "help");
    fs::create_directory(scratch.path() / "smdata.bin");
    WriteFile(scratch.path() / "smdata.bin" / "kept", "kept");

    EXPECT_EQ(folder.RemoveFile("help.htm"), 0);
    EXPECT_EQ(folder.RemoveFile("help.htm"), ENOENT);
    EXPECT_NE(folder.RemoveFile("smdata.bin"), 0);
    EXPECT_EQ(ReadFile(scratch.path() / "smdata.bin" / "kept"), "kept");
#ifndef _WIN32
    EXPECT_EQ(folder.RemoveFile("smdata.bin"), EISDIR);
    fs::create_symlink(outside.path() / "License.txt", scratch.path() / "License.txt");
    EXPECT_EQ(folder.RemoveFile("License.txt"), 0);
#endif
    EXPECT_EQ(ReadFile(outside.path() / "License.txt"), "license");
    EXPECT_EQ(Names(scratch.path()), std::vector<std::string>{"smdata.bin"});
}

#ifndef _WIN32
// Who owns what, and what Linux answers when a removal is not allowed: an immutable file (how a
// file held by the system looks there) for anyone, anything in root's folder for a user.
TEST_F(FolderOnDiskTest, OwnersAndRefusedRemovalsAsLinuxHasThem)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand files to another user";
    WriteFile(scratch.path() / "quillaro", "program");
    WriteFile(scratch.path() / "quillaro-installation", "");
    ASSERT_EQ(::chown((scratch.path() / "quillaro-installation").c_str(), kSomeUser, kSomeUser), 0);
    EXPECT_TRUE(folder.Entry(".").OwnedByRoot);
    EXPECT_TRUE(folder.Entry("quillaro").OwnedByRoot);
    EXPECT_FALSE(folder.Entry("quillaro-installation").OwnedByRoot);

    fs::permissions(scratch.path(), fs::perms(0755)); // others may look, as under /opt
    {
        const FileAccessAsUser user;
        EXPECT_EQ(folder.RemoveFile("quillaro"), EACCES);
    }
    if (const ImmutableFile held{scratch.path() / "quillaro"})
        EXPECT_EQ(folder.RemoveFile("quillaro"), EPERM);
    else
        GTEST_SKIP() << "cannot make a file immutable here (needs ext4 or similar)";
    EXPECT_TRUE(fs::exists(scratch.path() / "quillaro"));
}
#endif

TEST(FolderOnDisk, AMissingFolderIsMadeOnlyWhenAsked)
{
    const testsupport::ScratchFolder scratch;
    const fs::path state = scratch.path() / "state" / "quillaro";

    FolderOnDisk programFolder(state);
    EXPECT_FALSE(programFolder.WriteWholeFile("smdata.bin", "x"));
    EXPECT_FALSE(fs::exists(state));

    FolderOnDisk userFolder(state, true);
    EXPECT_TRUE(userFolder.WriteWholeFile("smdata.bin", "x"));
    EXPECT_EQ(ReadFile(state / "smdata.bin"), "x");
#ifndef _WIN32
    EXPECT_EQ(fs::status(state).permissions(), fs::perms::owner_all);
#endif
}

TEST(FolderOnDisk, AnUnknownFolderHoldsNothingAndTakesNothing)
{
    const testsupport::ScratchFolder scratch;
    const fs::path here = fs::current_path();
    fs::current_path(scratch.path());
    FolderOnDisk unknown{fs::path()};
    EXPECT_FALSE(unknown.WriteWholeFile("smdata.bin", "x"));
    WriteFile(scratch.path() / "smdata.bin", "x");
    EXPECT_FALSE(unknown.FileExists("smdata.bin"));
    EXPECT_FALSE(unknown.FileHolds("smdata.bin", "x"));
    fs::remove(scratch.path() / "smdata.bin");
    fs::current_path(here);
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

#ifndef _WIN32
// Files are made as any program makes them, with the modes the umask leaves of 0666, a replaced
// file included; the state folder is its user's alone, whatever the umask.
TEST(FolderOnDiskModes, NewFilesFollowTheUmask)
{
    const struct {
        mode_t umask;
        fs::perms file;
        fs::perms stateFolder;
    } cases[] = {
        {022, fs::perms(0644), fs::perms(0700)},
        {077, fs::perms(0600), fs::perms(0700)},
        {002, fs::perms(0664), fs::perms(0700)},
        {027, fs::perms(0640), fs::perms(0700)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "umask " << std::oct << c.umask);
        const testsupport::ScratchFolder scratch;
        const fs::path state = scratch.path() / "state" / "quillaro";
        const ScopedUmask umask(c.umask);
        FolderOnDisk folder(state, true);
        ASSERT_TRUE(folder.WriteWholeFile("smdata.bin", "first"));
        EXPECT_EQ(fs::status(state / "smdata.bin").permissions(), c.file);
        ASSERT_TRUE(folder.WriteWholeFile("smdata.bin", "second"));
        EXPECT_EQ(fs::status(state / "smdata.bin").permissions(), c.file) << "replaced";
        EXPECT_EQ(fs::status(state).permissions(), c.stateFolder);
    }
}

// What makes a folder unfit to keep a user's state, in the words the dump tool passes on.
TEST(StateFolderProblem, OnlyARealFolderOfTheUsersOwnThatNoOneElseWrites)
{
    constexpr unsigned user = 1000;
    const struct {
        platform::FolderFacts facts;
        std::optional<std::string> problem;
    } cases[] = {
        {{false, true, user, 0700}, std::nullopt},
        {{false, true, user, 0755}, std::nullopt},
        {{true, false, user, 0777}, "is a link"},
        {{false, false, user, 0600}, "is not a folder"},
        {{false, true, 1001, 0700}, "belongs to user 1001"},
        {{false, true, user, 0770}, "can be written by others (mode 0770)"},
        {{false, true, user, 01777}, "can be written by others (mode 1777)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::StateFolderProblem(c.facts, user), c.problem)
            << std::oct << c.facts.Mode << " owner " << std::dec << c.facts.Owner;
    // A folder the system made for a program of root's (node_exporter's textfile folder) may be
    // root's; another account's stays refused, and so does a link or a folder others write.
    EXPECT_EQ(platform::StateFolderProblem({false, true, 0, 0755}, user), "belongs to user 0");
    EXPECT_EQ(platform::StateFolderProblem({false, true, 0, 0755}, user, true), std::nullopt);
    EXPECT_EQ(platform::StateFolderProblem({false, true, 1001, 0755}, user, true),
              "belongs to user 1001");
    EXPECT_EQ(platform::StateFolderProblem({true, false, 0, 0777}, user, true), "is a link");
    EXPECT_EQ(platform::StateFolderProblem({false, true, 0, 0775}, user, true),
              "can be written by others (mode 0775)");
}

// The state folder as another user may have prepared it, seen by the user whose Quillaro runs:
// a folder that is not the user's own is neither read (settings that would start warnings) nor
// written (a report another user could read), and the state stays in memory.
TEST(StateFolderOfAnotherUser, IsNeitherReadNorWritten)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    constexpr uid_t victim = kSomeUser;
    constexpr uid_t attacker = kOtherUser;
    // Each case prepares `quillaro` in a folder that both users may pass through: a link to the
    // other user's open folder, or a folder of the given owner, group and mode.
    const struct {
        const char* name;
        bool link;
        uid_t owner;
        gid_t group;
        unsigned mode;
        bool used;
    } cases[] = {
        {"ProperFolder", false, victim, victim, 0700, true},
        {"LinkToAnotherUsersFolder", true, 0, 0, 0, false},
        {"MadeFirstByAnotherUser", false, attacker, attacker, 0777, false},
        {"OwnButGroupWritable", false, victim, attacker, 0770, false},
        {"OwnButWorldWritable", false, victim, victim, 0777, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const testsupport::ScratchFolder scratch;
        fs::permissions(scratch.path(), fs::perms(0755));
        const fs::path attackers = scratch.path() / "attackers";
        fs::create_directory(attackers);
        ::chown(attackers.c_str(), attacker, attacker);
        fs::permissions(attackers, fs::perms(0777));
        const fs::path quillaro = scratch.path() / "quillaro";
        if (c.link) {
            fs::create_directory_symlink(attackers, quillaro);
        } else {
            fs::create_directory(quillaro);
            ASSERT_EQ(::chown(quillaro.c_str(), c.owner, c.group), 0);
            fs::permissions(quillaro, fs::perms(c.mode));
        }
        // Settings another user planted: a drive, the report switched on, values to drop from.
        const std::string planted = " 1 \r\n 30 \r\n 1 \r\n 1 \r\n 1 \r\nREAD ERROR RATE=253\r\n";
        WriteFile(quillaro / "smdata.bin", planted);

        const std::string seen = RunAs(victim, [&] {
            FolderOnDisk state(quillaro, true);
            const bool read = state.FileExists("smdata.bin") &&
                              state.ReadLines("smdata.bin", kLimits).has_value() &&
                              state.FileHolds("smdata.bin", planted);
            const bool written = state.WriteWholeFile("SMART_Values.htm", "serial number");
            return std::string(read ? "read" : "not read") + ", " +
                   (written ? "written" : "not written") + ", " +
                   state.Refusal().value_or("no refusal");
        });
        if (c.used) {
            EXPECT_EQ(seen, "read, written, no refusal");
        } else {
            EXPECT_EQ(seen.substr(0, seen.find(", the state")), "not read, not written");
            EXPECT_NE(seen.find("the state folder " + quillaro.string() + " "), std::string::npos)
                << seen;
            EXPECT_FALSE(fs::exists(quillaro / "SMART_Values.htm"));
            EXPECT_EQ(Names(quillaro), std::vector<std::string>{"smdata.bin"});
        }
    }
}
#endif

// The choice between folders, with Linux paths.
#ifndef _WIN32
struct ChoiceCase {
    const char* name;
    platform::FolderChoice choice;
    fs::path folder;
    bool createsOnWrite;
};

class ChooseProgramFolderTest : public testing::TestWithParam<ChoiceCase> {};

TEST_P(ChooseProgramFolderTest, Chooses)
{
    const FolderOnDisk chosen = platform::ChooseProgramFolder(GetParam().choice);
    EXPECT_EQ(chosen.Path(), GetParam().folder);
    EXPECT_EQ(chosen.CreatesOnWrite(), GetParam().createsOnWrite);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChooseProgramFolderTest,
    testing::Values(ChoiceCase{"WritableProgramFolder",
                               {"/home/u/opt/quillaro", true, "/x/state", "/home/u"},
                               "/home/u/opt/quillaro",
                               false},
                    ChoiceCase{"XdgStateHome",
                               {"/opt/quillaro", false, "/x/state", "/home/u"},
                               "/x/state/quillaro",
                               true},
                    ChoiceCase{"HomeWhenXdgUnset",
                               {"/opt/quillaro", false, std::nullopt, "/home/u"},
                               "/home/u/.local/state/quillaro",
                               true},
                    ChoiceCase{"RelativeXdgIsIgnored",
                               {"/opt/quillaro", false, "state", "/home/u"},
                               "/home/u/.local/state/quillaro",
                               true},
                    ChoiceCase{"NowhereElse",
                               {"/opt/quillaro", false, std::nullopt, std::nullopt},
                               "/opt/quillaro",
                               false}),
    [](const auto& test) { return test.param.name; });
#endif

} // namespace
