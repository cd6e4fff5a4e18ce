// The uninstaller's Load and OK handling against a scratch program folder, scratch autostart
// folders and a fake message box.

#include "Form1.h"
#include "InstallationNames.h"
#include "SaveString.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/fsuid.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace uninstaller;

namespace {

const std::vector<std::string> RemovedNames(installation::RemovedFiles.begin(),
                                            installation::RemovedFiles.end());
constexpr const char* ValueEntry = "quillaro-run-quillaro%7E%40%23.desktop";
constexpr uid_t SomeUser = 64123; // owns nothing on the machine

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

// Checks file access as an ordinary user would meet it, for one scope of a test run as root.
class FileAccessAsUser {
public:
    FileAccessAsUser()
    {
        ::setfsgid(SomeUser);
        ::setfsuid(SomeUser);
    }
    ~FileAccessAsUser()
    {
        ::setfsuid(0);
        ::setfsgid(0);
    }
    FileAccessAsUser(const FileAccessAsUser&) = delete;
    FileAccessAsUser& operator=(const FileAccessAsUser&) = delete;
};

struct Question {
    std::string prompt;
    int style;
    std::string title;
};

// An installed program folder for all users (everything root's, as the test runs) with its
// neighbours: the same names one folder up, a decoy value "Quillaro" beside the real one, and
// files the uninstaller does not own.
class UninstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder);
        for (const auto& name : RemovedNames) {
            testsupport::WriteFile(folder / name, name);
            testsupport::WriteFile(outside / name, name);
        }
        for (const char* name :
             {"quillaro-uninstall", "Quillaro.exe", "notes.txt", installation::Marker})
            testsupport::WriteFile(folder / name, name);
        ASSERT_EQ(Register(HKEY_LOCAL_MACHINE, installation::RunValueName), ERROR_SUCCESS);
        ASSERT_EQ(Register(HKEY_LOCAL_MACHINE, "Quillaro"), ERROR_SUCCESS);
    }

    LONG Register(HKEY root, const char* value) const
    {
        return savestring(root, installation::RunKeyPath, value,
                          '"' + (folder / installation::MainProgram).string() + '"');
    }

    // Runs the Load event with the given answer to the question.
    Form1 Run(int answer, const fs::path& programFile)
    {
        Form1 form(
            [this, answer](const std::string& prompt, int style, const std::string& title) {
                questions.push_back({prompt, style, title});
                return answer;
            },
            programFile);
        form.Load();
        return form;
    }
    Form1 Run(int answer) { return Run(answer, folder / "quillaro-uninstall"); }

    bool SystemEntryExists(const char* fileName) const
    {
        return fs::exists(autostart.System() / fileName);
    }

    void ExpectNeighboursUntouched() const
    {
        EXPECT_TRUE(SystemEntryExists("quillaro-run-quillaro.desktop")) << "decoy value Quillaro";
        for (const auto& name : RemovedNames)
            EXPECT_EQ(testsupport::ReadFile(outside / name), name)
                << "outside the folder: " << name;
    }

    testsupport::ScratchAutostartFolders autostart;
    fs::path outside = autostart.Root();
    fs::path folder = autostart.Root() / "Quillaro Folder";
    std::vector<Question> questions;
};

TEST_F(UninstallerTest, AsksOnceWithYesNoQuestionAndNoAsDefault)
{
    Run(vbNo);
    ASSERT_EQ(questions.size(), 1U);
    EXPECT_EQ(questions[0].prompt,
              "Would you like to remove Quillaro v1.0 and all of its components?");
    EXPECT_EQ(questions[0].title, " Confirm to proceed...");
    EXPECT_EQ(questions[0].style, 292);
}

TEST_F(UninstallerTest, AnyAnswerButYesRemovesNothingAndShowsNoWindow)
{
    const auto before = NamesIn(folder);
    for (const int answer : {int{vbNo}, 2 /* cancelled */, 0 /* box never answered */}) {
        const Form1 form = Run(answer);
        EXPECT_FALSE(form.IsLoaded()) << answer;
        EXPECT_EQ(form.Label1Caption(), "") << answer;
    }
    EXPECT_EQ(NamesIn(folder), before);
    EXPECT_TRUE(SystemEntryExists(ValueEntry));
    ExpectNeighboursUntouched();
}

TEST_F(UninstallerTest, YesRemovesTheValueTheFilesAndTheMarkerThenOkEnds)
{
    Form1 form = Run(vbYes);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.Label1Caption(), "Un-Install Complete!");
    EXPECT_EQ(NamesIn(folder),
              (std::set<std::string>{"quillaro-uninstall", "Quillaro.exe", "notes.txt"}));
    EXPECT_FALSE(SystemEntryExists(ValueEntry));
    ExpectNeighboursUntouched();

    form.Command1_Click();
    EXPECT_FALSE(form.IsLoaded());
}

TEST_F(UninstallerTest, NothingLeftToRemoveStillCompletes)
{
    Run(vbYes);
    const Form1 second = Run(vbYes);
    EXPECT_EQ(second.Label1Caption(), "Un-Install Complete!");
    EXPECT_TRUE(fs::exists(folder / "quillaro-uninstall"));
    ExpectNeighboursUntouched();
}

TEST_F(UninstallerTest, MissingFilesAndValueAreNoLeftovers)
{
    fs::remove(folder / "quillaro");
    fs::remove(folder / "smdata.bin");
    fs::remove(autostart.System() / ValueEntry);
    const Form1 form = Run(vbYes);
    EXPECT_EQ(form.Label1Caption(), "Un-Install Complete!");
    for (const auto& name : RemovedNames)
        EXPECT_FALSE(fs::exists(folder / name)) << name;
    ExpectNeighboursUntouched();
}

// A folder in place of a file cannot be unlinked by anyone, root included; the uninstaller
// must neither remove it nor its content, must go on with the other names, and must say so.
TEST_F(UninstallerTest, NamesThatCannotBeRemovedStayAndAreNamed)
{
    fs::remove(folder / "smdata.bin");
    fs::create_directory(folder / "smdata.bin");
    testsupport::WriteFile(folder / "smdata.bin" / "kept", "kept");
    const Form1 form = Run(vbYes);
    EXPECT_EQ(form.Label1Caption(), "Un-Install Complete!\nNot removed: smdata.bin (a folder)");
    EXPECT_TRUE(fs::exists(folder / "smdata.bin" / "kept"));
    EXPECT_TRUE(fs::exists(folder / installation::Marker)) << "kept for a second run";
    for (const char* name : {"quillaro", "help.htm", "SMART_Values.htm", "License.txt"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
}

// An immutable file is what a file held by the system looks like on Linux: no one may unlink
// it until the flag is cleared. Setting the flag needs root and a file system that has it.
TEST_F(UninstallerTest, ImmutableProgramFileStaysAndTheRestGoes)
{
    const fs::path program = folder / "quillaro";
    const int fd = ::open(program.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    const bool immutable = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                           (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!immutable) {
        ::close(fd);
        GTEST_SKIP() << "cannot make a file immutable here (needs root and ext4 or similar)";
    }

    const Form1 form = Run(vbYes);
    const bool stayed = fs::exists(program);
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);

    EXPECT_TRUE(stayed);
    EXPECT_EQ(form.Label1Caption(), "Un-Install Complete!\nNot removed: quillaro (protected)");
    EXPECT_FALSE(SystemEntryExists(ValueEntry));
    for (const char* name : {"help.htm", "smdata.bin", "SMART_Values.htm", "License.txt"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
}

// An ordinary user running the uninstaller of an installation for all users can remove
// nothing; the window names every item and the reason, and root can finish the job later.
TEST_F(UninstallerTest, WithoutRootTheAllUsersInstallationStaysAndTheWindowSaysWhy)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to make an installation for all users";
    fs::permissions(autostart.Root(), fs::perms(0755)); // others may look, as under /opt
    const auto before = NamesIn(folder);
    {
        const FileAccessAsUser user;
        const Form1 form = Run(vbYes);
        EXPECT_EQ(form.Label1Caption(),
                  "Un-Install Complete!\n"
                  "Not removed: the start-at-login entry for all users, quillaro, help.htm, "
                  "smdata.bin, SMART_Values.htm, License.txt, quillaro-ata-helper (needs root)");
    }
    EXPECT_EQ(NamesIn(folder), before);
    EXPECT_TRUE(SystemEntryExists(ValueEntry));

    EXPECT_EQ(Run(vbYes).Label1Caption(), "Un-Install Complete!");
    EXPECT_FALSE(SystemEntryExists(ValueEntry));
    EXPECT_FALSE(fs::exists(folder / installation::Marker));
}

// A user's own installation registered the user's own start entry, and only that one goes.
TEST_F(UninstallerTest, OneUserInstallationRemovesTheUsersEntryOnly)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to hand the installation to another user";
    ASSERT_EQ(Register(HKEY_CURRENT_USER, installation::RunValueName), ERROR_SUCCESS);
    fs::path marker = folder / installation::Marker;
    ASSERT_EQ(::chown(marker.c_str(), SomeUser, SomeUser), 0);

    EXPECT_EQ(Run(vbYes).Label1Caption(), "Un-Install Complete!");
    EXPECT_FALSE(fs::exists(autostart.User() / ValueEntry));
    EXPECT_TRUE(SystemEntryExists(ValueEntry)) << "the entry for all users is not this one's";
}

TEST_F(UninstallerTest, LinksAreRemovedNotWhatTheyPointTo)
{
    fs::remove(folder / "help.htm");
    fs::create_symlink(outside / "help.htm", folder / "help.htm");
    Run(vbYes);
    EXPECT_FALSE(fs::exists(fs::symlink_status(folder / "help.htm")));
    ExpectNeighboursUntouched();
}

TEST_F(UninstallerTest, NeverRemovesItselfEvenUnderAnInstalledName)
{
    const Form1 form = Run(vbYes, folder / "quillaro");
    EXPECT_EQ(form.Label1Caption(), "Un-Install Complete!");
    EXPECT_TRUE(fs::exists(folder / "quillaro"));
    EXPECT_FALSE(fs::exists(folder / "help.htm"));
}

TEST_F(UninstallerTest, StartedFromAnotherInstallationRemovesOnlyThere)
{
    const fs::path other = autostart.Root() / "elsewhere";
    fs::create_directory(other);
    testsupport::WriteFile(other / installation::Marker, "");
    testsupport::WriteFile(other / "License.txt", "");
    EXPECT_EQ(Run(vbYes, other / "quillaro-uninstall").Label1Caption(), "Un-Install Complete!");
    EXPECT_FALSE(fs::exists(other / "License.txt"));
    EXPECT_TRUE(fs::exists(folder / "License.txt"));
}

// A copy of the uninstaller in a folder that is no installation (a download or home folder,
// or a marker that is only a link) deletes nothing of what lies there, nor the start entry.
TEST_F(UninstallerTest, CopyInAForeignFolderRemovesNothing)
{
    const fs::path home = autostart.Root() / "home";
    fs::create_directory(home);
    for (const char* name : {"help.htm", "smdata.bin", "License.txt"})
        testsupport::WriteFile(home / name, name);
    fs::create_directory(home / installation::MainProgram); // a checkout of the sources
    fs::create_symlink(folder / installation::Marker, home / installation::Marker);
    const auto before = NamesIn(home);

    const Form1 form = Run(vbYes, home / "quillaro-uninstall");
    EXPECT_EQ(form.Label1Caption(),
              "Nothing removed: this folder holds no installation of Quillaro.");
    EXPECT_EQ(NamesIn(home), before);
    EXPECT_TRUE(SystemEntryExists(ValueEntry));
}

} // namespace
