/*
 * Reads a whole regular file into a string, refusing folders and anything that does not open as a
 * disk file, and stops at maxBytes: a longer file yields only its first maxBytes bytes.
 */
#include "RegularFile.h"

#include "Blob.h"
#include "windows/DiskFile.h"

#include <algorithm>

namespace platform::sim {

std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                            std::string_view kind)
{
    const std::string name = path.string();
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        throw LoadError(name + ": is a folder, not a " + std::string(kind));
    windows::UniqueHandle file;
    switch (windows::OpenDiskFile(path, file)) {
    case windows::DiskFileOpening::CannotOpen:
        throw LoadError(name + ": cannot be opened for reading");
    case windows::DiskFileOpening::NotAFile:
        throw LoadError(name + ": is not a regular file");
    case windows::DiskFileOpening::Opened:
        break;
    }

    // The buffer is sized to the limit up front and cut to what was read afterwards. Each read
    // asks for at most 1 MiB, so the count fits a DWORD, and a zero-byte read ends the loop.
    std::string content(maxBytes, '\0');
    std::size_t filled = 0;
    while (filled < content.size()) {
        const auto wanted = static_cast<DWORD>(
            std::min<std::size_t>(content.size() - filled, std::size_t{1} << 20));
        const long long got = windows::ReadSome(file.get(), content.data() + filled, wanted);
        if (got < 0)
            throw LoadError(name + ": could not be read");
        if (got == 0)
            break;
        filled += static_cast<std::size_t>(got);
    }
    content.resize(filled);
    return content;
}

} // namespace platform::sim
