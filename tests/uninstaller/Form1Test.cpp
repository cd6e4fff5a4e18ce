// The uninstaller's Load and OK handling against a scratch program folder, a scratch autostart
// folder and a fake message box.

#include "Form1.h"
#include "SaveString.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using namespace uninstaller;

namespace {

constexpr const char* RunKey = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
// The five files every installation has, and the disk helper of the Linux one.
const std::vector<std::string> InstalledNames{
    "quillaro", "help.htm", "smdata.bin", "SMART_Values.htm", "License.txt", "quillaro-ata-helper"};

std::set<std::string> NamesIn(const fs::path& folder)
{
    std::set<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

struct Question {
    std::string prompt;
    int style;
    std::string title;
};

// An installed program folder with its neighbours: the same names one folder up, a decoy
// value "Quillaro" beside the real one, and files the uninstaller does not own.
class UninstallerTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fs::create_directories(folder);
        for (const auto& name : InstalledNames) {
            testsupport::WriteFile(folder / name, name);
            testsupport::WriteFile(outside / name, name);
        }
        for (const char* name : {"quillaro-uninstall", "Quillaro.exe", "notes.txt"})
            testsupport::WriteFile(folder / name, name);
        ASSERT_EQ(savestring(HKEY_LOCAL_MACHINE, RunKey, "Quillaro~@#",
                             '"' + (folder / "quillaro").string() + '"'),
                  ERROR_SUCCESS);
        ASSERT_EQ(savestring(HKEY_LOCAL_MACHINE, RunKey, "Quillaro", "/opt/decoy"), ERROR_SUCCESS);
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

    bool AutostartEntryExists(const char* fileName) const
    {
        return fs::exists(autostart.System() / fileName);
    }

    void ExpectNeighboursUntouched() const
    {
        EXPECT_TRUE(AutostartEntryExists("quillaro-run-quillaro.desktop"))
            << "decoy value Quillaro";
        for (const auto& name : InstalledNames)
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
    EXPECT_TRUE(AutostartEntryExists("quillaro-run-quillaro%7E%40%23.desktop"));
    ExpectNeighboursUntouched();
}

TEST_F(UninstallerTest, YesRemovesTheValueAndTheFiveFilesThenOkEnds)
{
    Form1 form = Run(vbYes);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.Label1Caption(), "Un-Install Complete!");
    EXPECT_EQ(NamesIn(folder),
              (std::set<std::string>{"quillaro-uninstall", "Quillaro.exe", "notes.txt"}));
    EXPECT_FALSE(AutostartEntryExists("quillaro-run-quillaro%7E%40%23.desktop"));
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

TEST_F(UninstallerTest, MissingFilesAreSkipped)
{
    fs::remove(folder / "quillaro");
    fs::remove(folder / "smdata.bin");
    const Form1 form = Run(vbYes);
    EXPECT_EQ(form.Label1Caption(), "Un-Install Complete!");
    for (const auto& name : InstalledNames)
        EXPECT_FALSE(fs::exists(folder / name)) << name;
}

// A folder in place of a file cannot be unlinked by anyone, root included; the uninstaller
// must neither remove it nor its content, and must go on with the other names.
TEST_F(UninstallerTest, NamesThatCannotBeRemovedStayAndTheRestGoes)
{
    fs::remove(folder / "smdata.bin");
    fs::create_directory(folder / "smdata.bin");
    testsupport::WriteFile(folder / "smdata.bin" / "kept", "kept");
    const Form1 form = Run(vbYes);
    EXPECT_EQ(form.Label1Caption(), "Un-Install Complete!");
    EXPECT_TRUE(fs::exists(folder / "smdata.bin" / "kept"));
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
    EXPECT_EQ(form.Label1Caption(), "Un-Install Complete!");
    EXPECT_FALSE(AutostartEntryExists("quillaro-run-quillaro%7E%40%23.desktop"));
    for (const char* name : {"help.htm", "smdata.bin", "SMART_Values.htm", "License.txt"})
        EXPECT_FALSE(fs::exists(folder / name)) << name;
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
    Run(vbYes, folder / "quillaro");
    EXPECT_TRUE(fs::exists(folder / "quillaro"));
    EXPECT_FALSE(fs::exists(folder / "help.htm"));
}

TEST_F(UninstallerTest, StartedFromAnotherFolderRemovesOnlyThere)
{
    const fs::path other = autostart.Root() / "elsewhere";
    fs::create_directory(other);
    testsupport::WriteFile(other / "License.txt", "");
    Run(vbYes, other / "quillaro-uninstall");
    EXPECT_FALSE(fs::exists(other / "License.txt"));
    EXPECT_TRUE(fs::exists(folder / "License.txt"));
}

TEST_F(UninstallerTest, MissingValueIsSkipped)
{
    HKEY key = 0;
    ASSERT_EQ(RegOpenKeyA(HKEY_LOCAL_MACHINE, RunKey, &key), ERROR_SUCCESS);
    ASSERT_EQ(RegDeleteValueA(key, "Quillaro~@#"), ERROR_SUCCESS);
    RegCloseKey(key);
    const Form1 form = Run(vbYes);
    EXPECT_EQ(form.Label1Caption(), "Un-Install Complete!");
    EXPECT_FALSE(fs::exists(folder / "quillaro"));
    ExpectNeighboursUntouched();
}

} // namespace
