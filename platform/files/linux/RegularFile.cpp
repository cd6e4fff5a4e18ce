/*
 * Reads a file through a handle opened relative to a folder, checking its type by name and again
 * on the handle. It then hands 64 KiB pieces to the taker until end of file, a refusal or an
 * error.
 */
#include "RegularFile.h"

#include "UniqueFd.h"

#include <array>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {
namespace {

RegularFileRead TypeOf(const struct stat& status)
{
    if (S_ISDIR(status.st_mode))
        return RegularFileRead::Folder;
    return S_ISREG(status.st_mode) ? RegularFileRead::Done : RegularFileRead::NotARegularFile;
}

} // namespace

RegularFileRead ReadRegularFile(const std::filesystem::path& path,
                                const std::function<bool(std::string_view)>& take)
{
    return ReadRegularFileIn(AT_FDCWD, path, take);
}

RegularFileRead ReadRegularFileIn(int folder, const std::filesystem::path& path,
                                  const std::function<bool(std::string_view)>& take)
{
    // The type is checked before opening, as opening some devices already does something, and
    // again once open: the name may have changed in between.
    struct stat status {};
    // Flag 0 follows links, so a link to a regular file is read.
    if (::fstatat(folder, path.c_str(), &status, 0) != 0)
        return RegularFileRead::CannotOpen;
    if (const RegularFileRead type = TypeOf(status); type != RegularFileRead::Done)
        return type;
    const UniqueFd file(
        ::openat(folder, path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0)
        return RegularFileRead::CannotOpen;
    if (const RegularFileRead type = TypeOf(status); type != RegularFileRead::Done)
        return type;

    // Each piece is a view into this buffer and is valid only during its call to take.
    std::array<char, 64 * 1024> buffer{};
    for (;;) {
        const ssize_t got = ::read(file.Get(), buffer.data(), buffer.size());
        // A read cut short by a signal is tried again.
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return RegularFileRead::ReadFailed;
        if (got == 0 || !take(std::string_view(buffer.data(), static_cast<std::size_t>(got))))
            return RegularFileRead::Done;
    }
}

} // namespace platform
