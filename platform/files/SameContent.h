#pragma once
// Whether a file already holds given bytes, so that a writer can leave an unchanged file alone
// rather than wake the disk to write the same bytes again.

#include <filesystem>
#include <string_view>

namespace platform {

// True when the regular file at `path` holds exactly `content`: no byte more, none less, none
// other. Reading stops at the first piece that differs, so a file of any size costs at most the
// length of `content` and one piece more. A file that cannot be read holds nothing.
bool RegularFileHolds(const std::filesystem::path& path, std::string_view content);

#ifndef _WIN32
// The same for `path` as seen from the open folder `folder` (as openat takes them).
bool RegularFileHoldsIn(int folder, const std::filesystem::path& path, std::string_view content);
#endif

} // namespace platform
