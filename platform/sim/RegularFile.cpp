/*
 * Reads a regular file for the simulation loaders, or throws LoadError naming the path and the
 * reason. The type is checked by name first, then again on the opened descriptor. Opening without
 * blocking means a pipe or device swapped in between the two checks cannot stall the open.
 */
#include "RegularFile.h"

#include "Blob.h"
#include "UniqueFd.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::sim {
namespace {

void CheckType(const struct stat& status, const std::string& name, std::string_view kind)
{
    if (S_ISDIR(status.st_mode))
        throw LoadError(name + ": is a folder, not a " + std::string(kind));
    if (!S_ISREG(status.st_mode))
        throw LoadError(name + ": is not a regular file");
}

} // namespace

std::string ReadRegularFile(const std::filesystem::path& path, std::size_t maxBytes,
                            std::string_view kind)
{
    const std::string name = path.string();
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0)
        throw LoadError(name + ": cannot be opened for reading");
    CheckType(status, name, kind);
    // Not blocking, and checked again once open: the name may have changed in between.
    const UniqueFd file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0 || ::fstat(file.Get(), &status) != 0)
        throw LoadError(name + ": cannot be opened for reading");
    CheckType(status, name, kind);

    // Only the first maxBytes bytes are read. A longer file returns exactly maxBytes bytes, and an
    // empty file returns an empty string.
    std::string content(maxBytes, '\0');
    std::size_t filled = 0;
    while (filled < content.size()) {
        const ssize_t got = ::read(file.Get(), content.data() + filled, content.size() - filled);
        if (got == 0)
            break;
        if (got < 0) {
            // An interrupted read is retried rather than treated as a failure.
            if (errno == EINTR)
                continue;
            throw LoadError(name + ": could not be read");
        }
        filled += static_cast<std::size_t>(got);
    }
    content.resize(filled);
    return content;
}

} // namespace platform::sim
