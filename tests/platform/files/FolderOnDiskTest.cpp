// The program folder on disk: whole-file replacement that never leaves half a file or a stray
// temporary file behind, bounded reading of whatever the file holds, and where the folder lies.

#include "FolderOnDisk.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <string>
#include <sys/resource.h>
#include <sys/stat.h>
#include <vector>

namespace fs = std::filesystem;
using platform::FolderOnDisk;
using platform::LineLimits;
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
    EXPECT_EQ(fs::status(scratch.path() / "smdata.bin").permissions(), fs::perms(0644));
    EXPECT_TRUE(folder.FileExists("smdata.bin"));
    EXPECT_EQ(folder.ReadLines("smdata.bin", kLimits), (std::vector<std::string>{" 1 ", " 30 "}));
}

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

TEST_F(FolderOnDiskTest, AFifoInTheFilesPlaceIsNotWaitedFor)
{
    ASSERT_EQ(::mkfifo((scratch.path() / "smdata.bin").c_str(), 0600), 0);
    EXPECT_FALSE(folder.FileExists("smdata.bin"));
    EXPECT_EQ(folder.ReadLines("smdata.bin", kLimits), std::nullopt);
}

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
    EXPECT_EQ(fs::status(state).permissions(), fs::perms::owner_all);
}

TEST(FolderOnDisk, AnUnknownFolderHoldsNothingAndTakesNothing)
{
    const testsupport::ScratchFolder scratch;
    const fs::path here = fs::current_path();
    fs::current_path(scratch.path());
    FolderOnDisk unknown{fs::path()};
    EXPECT_FALSE(unknown.WriteWholeFile("smdata.bin", "x"));
    EXPECT_FALSE(unknown.FileExists("smdata.bin"));
    fs::current_path(here);
    EXPECT_TRUE(fs::is_empty(scratch.path()));
}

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

} // namespace
