#include "Form1.h"

#include "CommandLine.h"
#include "Installation.h"
#include "InstallationNames.h"
#include "Leftovers.h"
#include "modRegEdit.h"

#ifdef _WIN32
#include "AsciiCase.h"
#endif

#include <cerrno>
#include <utility>

namespace uninstaller {

using platform::MsgBoxResult;
using platform::MsgBoxStyle;

namespace {

// Whether two paths or names of files are the same: Windows' ignore case.
bool SameFileName(std::string_view one, std::string_view other)
{
#ifdef _WIN32
    return EqualsIgnoringAsciiCase(one, other);
#else
    return one == other;
#endif
}

} // namespace

Form1::Form1(Form1Services services) : services_(std::move(services))
{
}

void Form1::Load()
{
    const MsgBoxResult answer = services_.Boxes.MsgBox(
        std::string("Would you like to remove ") + kProductTitle + " and all of its components?",
        MsgBoxStyle::YesNoQuestion, " Confirm to proceed...");
    if (answer != MsgBoxResult::Yes) {
        loaded_ = false;
        return;
    }
    // A copy started anywhere else (a download folder, a home folder) removes nothing there.
    const auto installation = FindInstallation(services_.Folder);
    if (!installation) {
        label1Caption_ = HoldsAnInstalledName() ? NotAnInstallation : Complete;
        return;
    }
    Leftovers leftovers;
    RemoveAutostartValue(installation->runKeyRoot, leftovers);
    RemoveMenuEntry(installation->runKeyRoot == HKEY_LOCAL_MACHINE, leftovers);
    for (const char* name : installation::RemovedFiles)
        RemoveFile(name, leftovers);
    // The marker stays while anything else does, so that running again can finish the job.
    if (leftovers.Empty())
        RemoveFile(installation::Marker, leftovers);
    // A folder of root's outlives the uninstaller in it, and only root can remove it.
    if (services_.Folder.Entry(".").OwnedByRoot)
        leftovers.Add(services_.FolderPath.string() + " with " + services_.ProgramName,
                      "the uninstaller does not remove itself");
    label1Caption_ = Complete;
    if (!leftovers.Empty())
        label1Caption_ += '\n' + leftovers.Line();
}

void Form1::Command1_Click()
{
    loaded_ = false;
}

// Only the value that starts this installation's program goes: another installation's stays.
// It is gone when it was deleted, was not there, or its key could not even be opened (no
// autostart folder is known, so none holds it).
void Form1::RemoveAutostartValue(HKEY root, Leftovers& leftovers)
{
    const auto commandLine =
        GetValue(services_.Registry, root, installation::RunKeyPath, installation::RunValueName);
    if (!commandLine || !StartsThisInstallation(*commandLine))
        return;
    const LONG deleted =
        DeleteValue(services_.Registry, root, installation::RunKeyPath, installation::RunValueName);
    if (deleted == ERROR_SUCCESS || deleted == ERROR_FILE_NOT_FOUND ||
        deleted == ERROR_INVALID_HANDLE)
        return;
    const bool forEveryone = root == HKEY_LOCAL_MACHINE;
    leftovers.Add(forEveryone ? "the start-at-login entry for all users"
                              : "your start-at-login entry",
                  deleted != ERROR_ACCESS_DENIED ? "error " + std::to_string(deleted)
                  : forEveryone                  ? NeedsAdministrator
                                                 : "no permission");
}

// Like the autostart value, only the entry that starts this installation's program goes.
void Form1::RemoveMenuEntry(bool forEveryone, Leftovers& leftovers)
{
    if (services_.Menu == nullptr)
        return;
    const auto commandLine = services_.Menu->CommandLine(forEveryone);
    if (!commandLine || !StartsThisInstallation(*commandLine))
        return;
    const int error = services_.Menu->Remove(forEveryone);
    if (error != 0 && error != ENOENT)
        leftovers.Add(forEveryone ? "the menu entry for all users" : "your menu entry",
                      FileRemovalProblem(error, forEveryone));
}

// Whether the command line starts the main program of this folder, by the path the install
// step registered.
bool Form1::StartsThisInstallation(const std::string& commandLine) const
{
    const auto words = platform::registry::SplitCommandLine(commandLine);
    if (words.empty())
        return false;
    const std::string started = std::filesystem::path(words.front()).lexically_normal().string();
    const std::string program =
        (services_.FolderPath / installation::MainProgramFile).lexically_normal().string();
    return SameFileName(started, program);
}

// The folder removes a link rather than what it points to and never a folder, so nothing
// outside the program folder is touched; the uninstaller never removes itself.
void Form1::RemoveFile(const char* name, Leftovers& leftovers)
{
    if (IsProgramItself(name))
        return;
    const int error = services_.Folder.RemoveFile(name);
    if (error != 0 && error != ENOENT)
        leftovers.Add(name, FileRemovalProblem(error, services_.Folder.Entry(".").OwnedByRoot));
}

bool Form1::IsProgramItself(std::string_view name) const
{
    return SameFileName(name, services_.ProgramName);
}

bool Form1::HoldsAnInstalledName() const
{
    for (const char* name : installation::RemovedFiles)
        if (services_.Folder.Entry(name).Type != platform::FolderEntry::Kind::Missing)
            return true;
    return false;
}

} // namespace uninstaller
