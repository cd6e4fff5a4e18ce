/*
 * Carries out the ProgramFolder calls on the path of folder_ joined with the file name, and
 * refuses each call when folder_ is not absolute. It also picks this process's folder from its
 * executable and environment.
 */
#include "FolderOnDisk.h"

#include "BoundedLines.h"
#include "ReplaceFile.h"

#include <cerrno>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

bool FolderOnDisk::FileExists(std::string_view name) const
{
    struct stat status {};
    // stat follows links, so a link to a regular file counts as one here.
    return Located() && ::stat((folder_ / name).c_str(), &status) == 0 && S_ISREG(status.st_mode);
}

std::optional<std::vector<std::string>> FolderOnDisk::ReadLines(std::string_view name,
                                                                LineLimits limits) const
{
    if (!Located())
        return std::nullopt;
    return ReadBoundedLines(folder_ / name, limits);
}

bool FolderOnDisk::WriteWholeFile(std::string_view name, std::string_view content)
{
    if (!Located())
        return false;
    // The folder is made only when it is missing and is then set to owner-only. Errors here are
    // not reported, and ReplaceFile alone decides the result.
    if (createOnWrite_ && ::access(folder_.c_str(), F_OK) != 0) {
        std::error_code error;
        fs::create_directories(folder_, error);
        fs::permissions(folder_, fs::perms::owner_all, error);
    }
    return files::ReplaceFile(folder_ / name, content) == 0;
}

FolderEntry FolderOnDisk::Entry(std::string_view name) const
{
    struct stat status {};
    // lstat does not follow a link, so a link shows as Other. A missing name gives the default
    // Missing entry.
    if (!Located() || ::lstat((folder_ / name).c_str(), &status) != 0)
        return {};
    return {S_ISREG(status.st_mode) ? FolderEntry::Kind::RegularFile : FolderEntry::Kind::Other,
            status.st_uid == 0};
}

// unlink never removes a folder and removes a link rather than what it points to.
int FolderOnDisk::RemoveFile(std::string_view name)
{
    if (!Located())
        return ENOENT;
    return ::unlink((folder_ / name).c_str()) == 0 ? 0 : errno;
}

FolderOnDisk ProgramFolderOfThisProcess(const ProgramEnvironment& environment)
{
    std::error_code error;
    // When the link cannot be read, the path is empty, so its parent is empty too and is not
    // writable. The choice then falls to the state folders.
    const fs::path executable = fs::read_symlink("/proc/self/exe", error);
    FolderChoice choice;
    choice.ExecutableFolder = executable.parent_path();
    choice.ExecutableFolderWritable =
        !error && ::access(choice.ExecutableFolder.c_str(), W_OK) == 0;
    choice.XdgStateHome = environment.StateHome;
    choice.Home = environment.Home;
    return ChooseProgramFolder(choice);
}

} // namespace platform
