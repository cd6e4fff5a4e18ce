#include "ReplaceFile.h"

#include <cerrno>
#include <fcntl.h>
#include <random>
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

// Makes a new file named `base` followed by six random letters and digits in the folder, as a
// new file of the user's gets made: mode 0666 less the umask. Returns its descriptor and fills
// `name`, or returns -1 with errno set.
int CreateUniqueFile(int folder, const std::string& base, std::string& name)
{
    static constexpr char kLetters[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::random_device random;
    std::uniform_int_distribution<std::size_t> letter(0, sizeof kLetters - 2);
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = base;
        for (int i = 0; i < 6; ++i)
            name += kLetters[letter(random)];
        const int fd = ::openat(folder, name.c_str(),
                                O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST)
            return fd;
    }
    return -1;
}

} // namespace

int ReplaceFile(const std::filesystem::path& file, std::string_view content)
{
    return ReplaceFileIn(AT_FDCWD, file, content);
}

int ReplaceFileIn(int folder, const std::filesystem::path& file, std::string_view content,
                  const std::function<void()>& beforeRename)
{
    // A dot file with a suffix of its own: nothing that looks for the real name (a launcher
    // scanning for .desktop files, a reader of the state file) picks up the half-written copy.
    std::filesystem::path temporaryBase = file.parent_path() / ".";
    temporaryBase += file.filename();
    temporaryBase += ".";
    std::string temporary;
    const int fd = CreateUniqueFile(folder, temporaryBase.string(), temporary);
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, content);
    if (error == 0 && ::fsync(fd) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    // The content is on the disk before the name moves: a crash on either side of the rename
    // leaves the old content or the new one, each whole.
    if (error == 0 && beforeRename)
        beforeRename();
    if (error == 0 && ::renameat(folder, temporary.c_str(), folder, file.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlinkat(folder, temporary.c_str(), 0);
    return error;
}

} // namespace platform::files
