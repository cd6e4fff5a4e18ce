// The uninstaller's Load and OK handling against a program folder, a registry and a message box
// held in memory.

#include "Form1.h"
#include "FakeMessageBoxes.h"
#include "FakeProgramFolder.h"
#include "FakeRegistry.h"
#include "InstallationNames.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <map>
#include <set>
#include <string>

using namespace uninstaller;
using platform::MsgBoxResult;

namespace {

constexpr const char* kUninstaller = "quillaro-uninstall";
constexpr const char* kFolder = "/opt/quillaro";
constexpr const char* kProgram = "/opt/quillaro/quillaro"; // what this installation's entries start
// What a removal from a folder of root's leaves: the folder with the uninstaller in it.
const std::string kFolderStays =
    "/opt/quillaro with quillaro-uninstall (the uninstaller does not remove itself)";
const std::string kCompleteInRootsFolder = "Un-Install Complete!\nNot removed: " + kFolderStays;
constexpr const char* kAllInstalled[] = {"quillaro",
                                         "help.htm",
                                         "smdata.bin",
                                         "SMART_Values.htm",
                                         "License.txt",
                                         "quillaro-ata-helper",
                                         "quillaro-nvme-helper"};

std::set<std::string> NamesIn(const testsupport::FakeProgramFolder& folder)
{
    std::set<std::string> names;
    for (const auto& [name, content] : folder.Files)
        names.insert(name);
    names.insert(folder.Others.begin(), folder.Others.end());
    return names;
}

// The applications menu's two entries, held in memory: the command line each starts.
class FakeMenuEntries final : public platform::MenuEntries {
public:
    std::map<bool, std::string> CommandLines; // for every user (true) or the user (false)
    std::map<bool, int> RemovalErrors;

    std::optional<std::string> CommandLine(bool forEveryone) const override
    {
        const auto entry = CommandLines.find(forEveryone);
        return entry == CommandLines.end() ? std::nullopt : std::optional(entry->second);
    }

    int Remove(bool forEveryone) override
    {
        if (RemovalErrors.contains(forEveryone))
            return RemovalErrors.at(forEveryone);
        return CommandLines.erase(forEveryone) == 1 ? 0 : ENOENT;
    }
};

// An installed program folder for all users (everything root's) beside the uninstaller, files
// the uninstaller does not own, a decoy value "Quillaro" beside the real autostart value, and
// the menu entry for all users.
class UninstallerTest : public ::testing::Test {
protected:
    UninstallerTest()
    {
        for (const char* name : installation::RemovedFiles)
            folder.Files[name] = name;
        for (const char* name : {kUninstaller, "Quillaro.exe", "notes.txt", installation::Marker})
            folder.Files[name] = name;
        folder.RootOwned = true;
        registry.RunValues[HKEY_LOCAL_MACHINE] = {{installation::RunValueName, kProgram},
                                                  {"Quillaro", "decoy"}};
        menu.CommandLines[true] = std::string("\"") + kProgram + '"';
    }

    // Runs the Load event with the given answer to the question.
    Form1 Run(MsgBoxResult answer, testsupport::FakeProgramFolder& in,
              const std::string& programName = kUninstaller)
    {
        boxes.answer = answer;
        Form1 form({.Boxes = boxes,
                    .Registry = registry,
                    .Folder = in,
                    .ProgramName = programName,
                    .FolderPath = kFolder,
                    .Menu = &menu});
        form.Load();
        return form;
    }
    Form1 Run(MsgBoxResult answer) { return Run(answer, folder); }

    bool HasValue(HKEY root, const std::string& name)
    {
        return registry.RunValues[root].contains(name);
    }

    FakeMessageBoxes boxes;
    testsupport::FakeRegistry registry;
    testsupport::FakeProgramFolder folder;
    FakeMenuEntries menu;
};

TEST_F(UninstallerTest, AsksOnceWithYesNoQuestionAndNoAsDefault)
{
    Run(MsgBoxResult::No);
    ASSERT_EQ(boxes.shown.size(), 1U);
    EXPECT_EQ(boxes.shown[0].prompt,
              "Would you like to remove Quillaro v1.0 and all of its components?");
    EXPECT_EQ(boxes.shown[0].title, " Confirm to proceed...");
    EXPECT_EQ(boxes.shown[0].style.Buttons, platform::MsgBoxButtons::YesNo);
    EXPECT_EQ(boxes.shown[0].style.DefaultButton, platform::MsgBoxDefaultButton::Second);
    EXPECT_EQ(boxes.shown[0].style.Value(), 292U);
}

TEST_F(UninstallerTest, AnyAnswerButYesRemovesNothingAndShowsNoWindow)
{
    const auto before = NamesIn(folder);
    for (const MsgBoxResult answer :
         {MsgBoxResult::No, MsgBoxResult::Cancel, MsgBoxResult{0} /* box never answered */}) {
        const Form1 form = Run(answer);
        EXPECT_FALSE(form.IsLoaded()) << static_cast<int>(answer);
        EXPECT_EQ(form.Label1Caption(), "") << static_cast<int>(answer);
    }
    EXPECT_EQ(NamesIn(folder), before);
    EXPECT_TRUE(HasValue(HKEY_LOCAL_MACHINE, installation::RunValueName));
}

TEST_F(UninstallerTest, YesRemovesTheValueTheFilesAndTheMarkerThenOkEnds)
{
    Form1 form = Run(MsgBoxResult::Yes);
    EXPECT_TRUE(form.IsLoaded());
    EXPECT_EQ(form.Label1Caption(), kCompleteInRootsFolder);
    EXPECT_EQ(NamesIn(folder), (std::set<std::string>{kUninstaller, "Quillaro.exe", "notes.txt"}));
    EXPECT_FALSE(HasValue(HKEY_LOCAL_MACHINE, installation::RunValueName));
    EXPECT_TRUE(HasValue(HKEY_LOCAL_MACHINE, "Quillaro")) << "the decoy";

    form.Command1_Click();
    EXPECT_FALSE(form.IsLoaded());
}

TEST_F(UninstallerTest, NothingLeftToRemoveStillCompletes)
{
    Run(MsgBoxResult::Yes);
    const Form1 second = Run(MsgBoxResult::Yes);
    EXPECT_EQ(second.Label1Caption(), "Un-Install Complete!");
    EXPECT_TRUE(folder.Files.contains(kUninstaller));
}

TEST_F(UninstallerTest, MissingFilesAndValueAreNoLeftovers)
{
    folder.Files.erase("quillaro");
    folder.Files.erase("smdata.bin");
    registry.RunValues.clear();
    menu.CommandLines.clear();
    const Form1 form = Run(MsgBoxResult::Yes);
    EXPECT_EQ(form.Label1Caption(), kCompleteInRootsFolder);
    for (const char* name : installation::RemovedFiles)
        EXPECT_FALSE(folder.Files.contains(name)) << name;
}

// What cannot be removed stays and is named with the reason; the rest goes, and the marker
// stays so that a second run can finish the job.
TEST_F(UninstallerTest, NamesThatCannotBeRemovedStayAndAreNamed)
{
    const struct {
        const char* name;
        int error;
        std::string caption;
    } cases[] = {
        {"smdata.bin", EISDIR,
         "Un-Install Complete!\nNot removed: smdata.bin (a folder); " + kFolderStays},
        {"quillaro", EPERM,
         "Un-Install Complete!\nNot removed: quillaro (protected); " + kFolderStays},
        {"help.htm", EROFS,
         "Un-Install Complete!\nNot removed: help.htm (read-only file system); " + kFolderStays},
        {"quillaro", ETXTBSY,
         "Un-Install Complete!\nNot removed: quillaro (in use); " + kFolderStays},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::FakeProgramFolder installed = folder;
        installed.RemovalErrors[c.name] = c.error;
        EXPECT_EQ(Run(MsgBoxResult::Yes, installed).Label1Caption(), c.caption);
        EXPECT_TRUE(installed.Files.contains(c.name));
        EXPECT_TRUE(installed.Files.contains(installation::Marker)) << "kept for a second run";
        for (const char* name : installation::RemovedFiles)
            EXPECT_EQ(installed.Files.contains(name), name == std::string(c.name)) << name;
    }
}

// An ordinary user running the uninstaller of an installation for all users can remove
// nothing; the window names every item and the reason, and root can finish the job later.
TEST_F(UninstallerTest, WithoutRootTheAllUsersInstallationStaysAndTheWindowSaysWhy)
{
    const auto before = NamesIn(folder);
    for (const char* name : kAllInstalled)
        folder.RemovalErrors[name] = EACCES;
    menu.RemovalErrors[true] = EACCES;
    registry.Protected = {HKEY_LOCAL_MACHINE};
    EXPECT_EQ(Run(MsgBoxResult::Yes).Label1Caption(),
              "Un-Install Complete!\n"
              "Not removed: the start-at-login entry for all users, the menu entry for all "
              "users, quillaro, help.htm, smdata.bin, SMART_Values.htm, License.txt, "
              "quillaro-ata-helper, quillaro-nvme-helper (needs root); " +
                  kFolderStays);
    EXPECT_EQ(NamesIn(folder), before);
    EXPECT_TRUE(HasValue(HKEY_LOCAL_MACHINE, installation::RunValueName));
    EXPECT_TRUE(menu.CommandLines.contains(true));

    folder.RemovalErrors.clear();
    menu.RemovalErrors.clear();
    registry.Protected.clear();
    EXPECT_EQ(Run(MsgBoxResult::Yes).Label1Caption(), kCompleteInRootsFolder);
    EXPECT_FALSE(menu.CommandLines.contains(true));
    EXPECT_FALSE(HasValue(HKEY_LOCAL_MACHINE, installation::RunValueName));
    EXPECT_FALSE(folder.Files.contains(installation::Marker));
}

// In a folder of one's own, what one may not remove is no matter of root.
TEST_F(UninstallerTest, ANoPermissionInTheUsersOwnFolderSaysSo)
{
    folder.RootOwned = false;
    folder.RemovalErrors["License.txt"] = EACCES;
    registry.RunValues[HKEY_CURRENT_USER][installation::RunValueName] = kProgram;
    registry.Protected = {HKEY_CURRENT_USER};
    EXPECT_EQ(Run(MsgBoxResult::Yes).Label1Caption(),
              "Un-Install Complete!\n"
              "Not removed: your start-at-login entry, License.txt (no permission)");
}

// A user's own installation registered the user's own start and menu entries, and only those
// go.
TEST_F(UninstallerTest, OneUserInstallationRemovesTheUsersEntriesOnly)
{
    folder.RootOwned = false;
    registry.RunValues[HKEY_CURRENT_USER][installation::RunValueName] = kProgram;
    menu.CommandLines[false] = menu.CommandLines[true];
    EXPECT_EQ(Run(MsgBoxResult::Yes).Label1Caption(), "Un-Install Complete!");
    EXPECT_FALSE(HasValue(HKEY_CURRENT_USER, installation::RunValueName));
    EXPECT_FALSE(menu.CommandLines.contains(false));
    EXPECT_TRUE(HasValue(HKEY_LOCAL_MACHINE, installation::RunValueName))
        << "the entry for all users is not this one's";
    EXPECT_TRUE(menu.CommandLines.contains(true));
}

// Two installations share the entries' names: each uninstaller removes an entry only while it
// starts its own program, so removing one copy leaves the other starting at login and in the
// menu. An entry that starts nothing readable is no proof either.
TEST_F(UninstallerTest, EntriesOfAnotherInstallationStay)
{
    for (const std::string other : {"/home/ann/quillaro-b/quillaro", "/opt/quillaro/quillaro-b",
                                    "/opt/quillaro-b/quillaro", ""}) {
        SCOPED_TRACE(other);
        testsupport::FakeProgramFolder installed = folder;
        installed.RootOwned = false;
        registry.RunValues[HKEY_CURRENT_USER] = {{installation::RunValueName, other}};
        menu.CommandLines = {{false, '"' + other + '"'}};
        Run(MsgBoxResult::Yes, installed);
        EXPECT_TRUE(HasValue(HKEY_CURRENT_USER, installation::RunValueName));
        EXPECT_TRUE(menu.CommandLines.contains(false));
        EXPECT_FALSE(installed.Files.contains("License.txt")) << "the files go all the same";
    }
}

TEST_F(UninstallerTest, NeverRemovesItselfEvenUnderAnInstalledName)
{
    const Form1 form = Run(MsgBoxResult::Yes, folder, "quillaro");
    EXPECT_EQ(form.Label1Caption(),
              "Un-Install Complete!\nNot removed: /opt/quillaro with quillaro (the uninstaller "
              "does not remove itself)");
    EXPECT_TRUE(folder.Files.contains("quillaro"));
    EXPECT_FALSE(folder.Files.contains("help.htm"));
}

TEST_F(UninstallerTest, StartedFromAnotherInstallationRemovesOnlyThere)
{
    testsupport::FakeProgramFolder other;
    other.Files = {{installation::Marker, ""}, {"License.txt", ""}};
    EXPECT_EQ(Run(MsgBoxResult::Yes, other).Label1Caption(), "Un-Install Complete!");
    EXPECT_FALSE(other.Files.contains("License.txt"));
    EXPECT_TRUE(folder.Files.contains("License.txt"));
}

// A copy of the uninstaller in a folder that is no installation (a download or home folder,
// or a marker that is only a link) deletes nothing of what lies there, nor the start entry;
// in a folder without any installed name it has nothing to say.
TEST_F(UninstallerTest, CopyInAForeignFolderRemovesNothing)
{
    testsupport::FakeProgramFolder home;
    home.Files = {{"help.htm", ""}, {"smdata.bin", ""}, {"License.txt", ""}};
    home.Others = {installation::MainProgram /* a checkout of the sources */,
                   installation::Marker /* a link */};
    const auto before = NamesIn(home);
    EXPECT_EQ(Run(MsgBoxResult::Yes, home).Label1Caption(),
              "Nothing removed: this folder holds no installation of Quillaro.");
    EXPECT_EQ(NamesIn(home), before);
    EXPECT_TRUE(HasValue(HKEY_LOCAL_MACHINE, installation::RunValueName));

    testsupport::FakeProgramFolder downloads;
    downloads.Files = {{"notes.txt", ""}};
    EXPECT_EQ(Run(MsgBoxResult::Yes, downloads).Label1Caption(), "Un-Install Complete!");
    EXPECT_EQ(downloads.Files.size(), 1U);
}

} // namespace
