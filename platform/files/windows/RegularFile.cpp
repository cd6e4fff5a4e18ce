#include "RegularFile.h"

#include "UniqueHandle.h"

#include <array>

namespace platform {

RegularFileRead ReadRegularFile(const std::filesystem::path& path,
                                const std::function<bool(std::string_view)>& take)
{
    // A folder cannot be opened as a file at all: it is told apart first.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return RegularFileRead::Folder;
    const HANDLE opened =
        CreateFileA(path.string().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                    nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE)
        return RegularFileRead::CannotOpen;
    const windows::UniqueHandle file(opened);
    // A device name (NUL, CON, COM1) opens a device, which the handle's type tells apart.
    if (GetFileType(file.get()) != FILE_TYPE_DISK)
        return RegularFileRead::NotARegularFile;

    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got, nullptr))
            return RegularFileRead::ReadFailed;
        if (got == 0 || !take(std::string_view(buffer.data(), got)))
            return RegularFileRead::Done;
    }
}

} // namespace platform
