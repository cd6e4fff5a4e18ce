#pragma once
// A file on a disk, opened for reading. A device name (NUL, CON, COM1) opens a device rather
// than a file: the handle's type tells them apart before anything is read, as a device may
// never end or wait for input forever.

#include <windows.h>

#include <filesystem>
#include <memory>
#include <type_traits>

namespace platform::windows {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

enum class DiskFileOpening { Opened, CannotOpen, NotAFile };

// Opens `path` for reading, sharing it with writers; `file` holds it when Opened.
inline DiskFileOpening OpenDiskFile(const std::filesystem::path& path, UniqueHandle& file)
{
    const HANDLE opened =
        CreateFileA(path.string().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return DiskFileOpening::CannotOpen;
    file.reset(opened);
    return GetFileType(opened) == FILE_TYPE_DISK ? DiskFileOpening::Opened
                                                 : DiskFileOpening::NotAFile;
}

// Reads the next bytes into `buffer`: how many, 0 at the end of the file, -1 when reading failed.
inline long long ReadSome(HANDLE file, char* buffer, DWORD size)
{
    DWORD got = 0;
    if (!ReadFile(file, buffer, size, &got, nullptr))
        return -1;
    return got;
}

} // namespace platform::windows
