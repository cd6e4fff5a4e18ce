#include "Form1.h"

#include "Installation.h"
#include "InstallationNames.h"
#include "Leftovers.h"
#include "modRegEdit.h"

#include <cerrno>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace uninstaller {

namespace {

bool IsSameFile(const std::filesystem::path& a, const std::filesystem::path& b)
{
    std::error_code error;
    return std::filesystem::equivalent(a, b, error);
}

// A folder of root's needs root to change. Windows says no more than access denied.
bool IsRoots([[maybe_unused]] const std::filesystem::path& folder)
{
#ifdef _WIN32
    return false;
#else
    struct stat status {};
    return ::stat(folder.c_str(), &status) == 0 && status.st_uid == 0;
#endif
}

// The autostart value is gone when it was deleted, was not there, or its key could not even
// be opened (no autostart folder is known, so none holds it).
void RemoveAutostartValue(HKEY root, Leftovers& leftovers)
{
    const LONG deleted = DeleteValue(root, installation::RunKeyPath, installation::RunValueName);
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

} // namespace

Form1::Form1(MsgBox msgBox, std::filesystem::path programFile)
    : msgBox_(std::move(msgBox)), programFile_(std::move(programFile)),
      folder_(programFile_.parent_path())
{
}

void Form1::Load()
{
    const int answer = msgBox_(std::string("Would you like to remove ") + kProductTitle +
                                   " and all of its components?",
                               vbYesNo + vbQuestion + vbDefaultButton2, " Confirm to proceed...");
    if (answer != vbYes) {
        loaded_ = false;
        return;
    }
    // A copy started anywhere else (a download folder, a home folder) removes nothing there.
    const auto installation = FindInstallation(folder_);
    if (!installation) {
        label1Caption_ = HoldsAnInstalledName() ? NotAnInstallation : Complete;
        return;
    }
    Leftovers leftovers;
    RemoveAutostartValue(installation->runKeyRoot, leftovers);
    for (const char* name : installation::RemovedFiles)
        RemoveFile(name, leftovers);
    // The marker stays while anything else does, so that running again can finish the job.
    if (leftovers.Empty())
        RemoveFile(installation::Marker, leftovers);
    label1Caption_ = Complete;
    if (!leftovers.Empty())
        label1Caption_ += '\n' + leftovers.Line();
}

void Form1::Command1_Click()
{
    loaded_ = false;
}

// unlink never removes a folder and removes a link rather than what it points to, so nothing
// outside the program folder is touched; the uninstaller never removes itself. (Windows' unlink
// is the runtime's, with the same errno values.)
void Form1::RemoveFile(const char* name, Leftovers& leftovers) const
{
    const auto file = folder_ / name;
    if (IsSameFile(file, programFile_) || ::unlink(file.string().c_str()) == 0)
        return;
    const int error = errno;
    if (error != ENOENT)
        leftovers.Add(name, FileRemovalProblem(error, IsRoots(folder_)));
}

bool Form1::HoldsAnInstalledName() const
{
    for (const char* name : installation::RemovedFiles) {
        std::error_code error;
        if (std::filesystem::exists(std::filesystem::symlink_status(folder_ / name, error)))
            return true;
    }
    return false;
}

} // namespace uninstaller
