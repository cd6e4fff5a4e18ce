#include "FolderOnDisk.h"

#include "BoundedLines.h"
#include "SameContent.h"
#include "UniqueHandle.h"

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <unistd.h>

namespace platform {

namespace fs = std::filesystem;

namespace {

// Writes the content into a hidden temporary file beside `file`, flushes it to the disk and
// moves it over `file`. On any failure `file` keeps its previous content and the temporary file
// is removed.
bool ReplaceWholeFile(const fs::path& file, std::string_view content)
{
    std::random_device random;
    std::string temporary;
    windows::UniqueHandle out;
    for (int attempt = 0; attempt < 16 && !out; ++attempt) {
        temporary = (file.parent_path() /
                     ("." + file.filename().string() + "." + std::to_string(random() % 1000000)))
                        .string();
        const HANDLE created = CreateFileA(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                                           FILE_ATTRIBUTE_HIDDEN, nullptr);
        if (created != INVALID_HANDLE_VALUE)
            out.reset(created);
        else if (GetLastError() != ERROR_FILE_EXISTS)
            return false;
    }
    if (!out)
        return false;
    bool written = true;
    while (written && !content.empty()) {
        DWORD wrote = 0;
        const auto size = static_cast<DWORD>(std::min<std::size_t>(content.size(), 1u << 20));
        written = WriteFile(out.get(), content.data(), size, &wrote, nullptr) && wrote > 0;
        content.remove_prefix(wrote);
    }
    written = written && FlushFileBuffers(out.get());
    out.reset();
    if (written && SetFileAttributesA(temporary.c_str(), FILE_ATTRIBUTE_NORMAL) &&
        MoveFileExA(temporary.c_str(), file.string().c_str(),
                    MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    DeleteFileA(temporary.c_str());
    return false;
}

// Whether files can be made in the folder: a probe file that goes when it is closed.
bool CanWriteIn(const fs::path& folder)
{
    const std::string probe = (folder / ".quillaro-write-probe").string();
    const HANDLE file = CreateFileA(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return GetLastError() == ERROR_FILE_EXISTS; // another instance probing right now
    CloseHandle(file);
    return true;
}

fs::path ExecutableFile()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length == 0)
            return {};
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2);
    }
}

} // namespace

bool FolderOnDisk::FileExists(std::string_view name) const
{
    std::error_code error;
    return Located() && fs::is_regular_file(folder_ / name, error);
}

std::optional<std::vector<std::string>> FolderOnDisk::ReadLines(std::string_view name,
                                                                LineLimits limits) const
{
    if (!Located())
        return std::nullopt;
    return ReadBoundedLines(folder_ / name, limits);
}

bool FolderOnDisk::FileHolds(std::string_view name, std::string_view content) const
{
    return Located() && RegularFileHolds(folder_ / name, content);
}

bool FolderOnDisk::WriteWholeFile(std::string_view name, std::string_view content)
{
    if (!Located())
        return false;
    if (createOnWrite_) {
        std::error_code error;
        fs::create_directories(folder_, error);
    }
    return ReplaceWholeFile(folder_ / name, content);
}

FolderEntry FolderOnDisk::Entry(std::string_view name) const
{
    if (!Located())
        return {};
    std::error_code error;
    const fs::file_status status = fs::symlink_status(folder_ / name, error);
    if (!fs::exists(status))
        return {};
    return {fs::is_regular_file(status) ? FolderEntry::Kind::RegularFile
                                        : FolderEntry::Kind::Other};
}

// The runtime's unlink, with the same errno values as on Linux: it never removes a folder.
int FolderOnDisk::RemoveFile(std::string_view name)
{
    if (!Located())
        return ENOENT;
    return ::unlink((folder_ / name).string().c_str()) == 0 ? 0 : errno;
}

// %LOCALAPPDATA%\quillaro lies in the user's profile, which Windows opens to the user, SYSTEM
// and the administrators alone: no other user can make it first or put a link in its place. An
// owner rule would misfire there, too: a folder made by Quillaro run as an administrator (which
// reading the disks needs) belongs to the Administrators group rather than to the user.
std::optional<std::string> FolderOnDisk::Refusal() const
{
    return std::nullopt;
}

// Beside the executable when it can write there; otherwise "quillaro" in the user's local
// application data (%LOCALAPPDATA%), made on the first write.
FolderOnDisk ProgramFolderOfThisProcess(const ProgramEnvironment& environment)
{
    FolderChoice choice;
    choice.ExecutableFolder = ExecutableFile().parent_path();
    choice.ExecutableFolderWritable =
        choice.ExecutableFolder.is_absolute() && CanWriteIn(choice.ExecutableFolder);
    choice.XdgStateHome = environment.LocalAppData;
    return ChooseProgramFolder(choice);
}

} // namespace platform
