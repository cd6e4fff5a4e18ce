#pragma once
// Reading a file only when it is a regular file. A path may name a FIFO or a device instead, by
// mistake or put in a file's place: one could hold the reader forever, another never end. So
// anything but a regular file is refused by its type before a byte is read, and opening never
// waits. The one reading primitive per system; what is read is bounded by its callers.

#include <filesystem>
#include <functional>
#include <string_view>

namespace platform {

enum class RegularFileRead {
    Done,            // the file ended, or the taker wanted no more
    CannotOpen,      // missing, or not readable
    Folder,          // a folder, not a file
    NotARegularFile, // a FIFO, a device, a socket
    ReadFailed,      // the bytes read until then were handed over
};

// Hands the bytes of the regular file at `path` to `take`, piece by piece from its start,
// until the file ends or `take` returns false.
RegularFileRead ReadRegularFile(const std::filesystem::path& path,
                                const std::function<bool(std::string_view)>& take);

#ifndef _WIN32
// The same for `path` as seen from the open folder `folder` (as openat takes them): the file is
// read from that folder even when its name has since moved.
RegularFileRead ReadRegularFileIn(int folder, const std::filesystem::path& path,
                                  const std::function<bool(std::string_view)>& take);
#endif

} // namespace platform
