#include "ReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::files {

namespace {

int WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace

int ReplaceFile(const std::filesystem::path& file, std::string_view content)
{
    return ReplaceFile(file, content, {});
}

int ReplaceFile(const std::filesystem::path& file, std::string_view content,
                const std::function<void()>& beforeRename)
{
    // A dot file with a suffix of its own: nothing that looks for the real name (a launcher
    // scanning for .desktop files, a reader of the state file) picks up the half-written copy.
    std::filesystem::path temporaryPath = file.parent_path() / ".";
    temporaryPath += file.filename();
    temporaryPath += ".XXXXXX";
    std::string temporary = temporaryPath.string();
    const int fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, content);
    if (error == 0 && ::fchmod(fd, 0644) != 0)
        error = errno;
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // The content is on the disk before the name moves: a crash on either side of the rename
    // leaves the old content or the new one, each whole.
    if (error == 0 && beforeRename)
        beforeRename();
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

} // namespace platform::files
