#include "RegularFile.h"

#include "Blob.h"

#include <windows.h>

#include <memory>

namespace platform::sim {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using UniqueHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

} // namespace

// A device name (NUL, CON, COM1) opens a device, which the file type tells apart from a file
// on a disk before anything is read.
std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                            std::string_view kind)
{
    const std::string name = path.string();
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw LoadError(name + ": is a folder, not a " + std::string(kind));
    HANDLE opened = CreateFileA(name.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        throw LoadError(name + ": cannot be opened for reading");
    const UniqueHandle file(opened);
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        throw LoadError(name + ": is not a regular file");

    std::string content(maxBytes, '\0');
    std::size_t filled = 0;
    while (filled < content.size()) {
        DWORD got = 0;
        const DWORD wanted =
            static_cast<DWORD>(std::min<std::size_t>(content.size() - filled, 1u << 20));
        if (!ReadFile(file.get(), content.data() + filled, wanted, &got, nullptr))
            throw LoadError(name + ": could not be read");
        if (got == 0)
            break;
        filled += got;
    }
    content.resize(filled);
    return content;
}

} // namespace platform::sim
