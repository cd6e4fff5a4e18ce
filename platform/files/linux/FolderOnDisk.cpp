#include "FolderOnDisk.h"

#include "BoundedLines.h"
#include "ReplaceFile.h"
#include "SameContent.h"
#include "StateFolder.h"
#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

FolderFacts FactsOf(const struct stat& status)
{
    return {S_ISLNK(status.st_mode), S_ISDIR(status.st_mode), status.st_uid,
            static_cast<unsigned>(status.st_mode & 07777)};
}

// Every call works from the folder opened once for it, so that what it checked is what it
// uses: a state folder (or a guarded one) is opened without following a link and used only
// while it is the user's own (or root's). The handle only names the folder (O_PATH): it needs no
// right to read it. A folder that could not be found (an empty or relative path) is never opened:
// nothing lands in whatever the current directory happens to be. On failure errno says why.
UniqueFd OpenFolder(const fs::path& path, bool checked, bool rootMayOwn)
{
    if (!path.is_absolute()) {
        errno = ENOENT;
        return UniqueFd(-1);
    }
    const int flags = O_PATH | O_DIRECTORY | O_CLOEXEC | (checked ? O_NOFOLLOW : 0);
    UniqueFd folder(::open(path.c_str(), flags));
    struct stat status {};
    if (checked && folder.Get() >= 0 &&
        (::fstat(folder.Get(), &status) != 0 ||
         StateFolderProblem(FactsOf(status), ::geteuid(), rootMayOwn))) {
        errno = EACCES;
        return UniqueFd(-1);
    }
    return folder;
}

// A name inside the folder, for the *at calls.
std::string Name(std::string_view name)
{
    return std::string(name);
}

} // namespace

bool FolderOnDisk::FileExists(std::string_view name) const
{
    const UniqueFd folder = Open();
    struct stat status {};
    return folder.Get() >= 0 && ::fstatat(folder.Get(), Name(name).c_str(), &status, 0) == 0 &&
           S_ISREG(status.st_mode);
}

std::optional<std::vector<std::string>> FolderOnDisk::ReadLines(std::string_view name,
                                                                LineLimits limits) const
{
    const UniqueFd folder = Open();
    if (folder.Get() < 0)
        return std::nullopt;
    return ReadBoundedLinesIn(folder.Get(), name, limits);
}

bool FolderOnDisk::FileHolds(std::string_view name, std::string_view content) const
{
    const UniqueFd folder = Open();
    return folder.Get() >= 0 && RegularFileHoldsIn(folder.Get(), Name(name), content);
}

bool FolderOnDisk::WriteWholeFile(std::string_view name, std::string_view content)
{
    // A missing state folder is made private to its user (the umask may narrow it further);
    // when someone else makes it first, opening it refuses it.
    if (createOnWrite_ && Located() && ::access(folder_.c_str(), F_OK) != 0) {
        std::error_code error;
        fs::create_directories(folder_.parent_path(), error);
        ::mkdir(folder_.c_str(), 0700);
    }
    const UniqueFd folder = Open();
    return folder.Get() >= 0 && files::ReplaceFileIn(folder.Get(), name, content) == 0;
}

FolderEntry FolderOnDisk::Entry(std::string_view name) const
{
    const UniqueFd folder = Open();
    struct stat status {};
    if (folder.Get() < 0 ||
        ::fstatat(folder.Get(), Name(name).c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0)
        return {};
    return {S_ISREG(status.st_mode) ? FolderEntry::Kind::RegularFile : FolderEntry::Kind::Other,
            status.st_uid == 0};
}

// unlink never removes a folder and removes a link rather than what it points to.
int FolderOnDisk::RemoveFile(std::string_view name)
{
    const UniqueFd folder = Open();
    if (folder.Get() < 0)
        return errno;
    return ::unlinkat(folder.Get(), Name(name).c_str(), 0) == 0 ? 0 : errno;
}

UniqueFd FolderOnDisk::Open() const
{
    return OpenFolder(folder_, guard_ != Guard::None, guard_ == Guard::UsersOrRoots);
}

std::optional<std::string> FolderOnDisk::Refusal() const
{
    struct stat status {};
    if (guard_ == Guard::None || !Located() || ::lstat(folder_.c_str(), &status) != 0)
        return std::nullopt; // a missing state folder is made on the first write
    const auto problem =
        StateFolderProblem(FactsOf(status), ::geteuid(), guard_ == Guard::UsersOrRoots);
    if (!problem)
        return std::nullopt;
    return (createOnWrite_ ? "the state folder " : "the folder ") + folder_.string() + " " +
           *problem;
}

FolderOnDisk ProgramFolderOfThisProcess(const ProgramEnvironment& environment)
{
    std::error_code error;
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
