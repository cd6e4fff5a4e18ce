#pragma once
// Replacing a file's whole content in one step, so that a reader, a crash or a full disk never
// leaves half a file behind.

#include <cstddef>
#include <filesystem>
#include <functional>
#include <string_view>

namespace platform::files {

// The longest file name ReplaceFile can write: the name of its temporary file is 8 bytes
// longer (a leading dot and a ".XXXXXX" suffix) and must fit the 255-byte limit too.
inline constexpr std::size_t LongestReplaceableName = 255 - 8;

// Writes the content into a hidden temporary file beside `file`, flushes it to the disk and
// renames it over `file`. The temporary file is made as any new file is, with the mode the
// umask leaves of 0666, so the file that replaces the old one has that mode too. On any
// failure `file` keeps its previous content and the temporary file is removed. Returns 0 or
// the errno of the step that failed.
int ReplaceFile(const std::filesystem::path& file, std::string_view content);

// The same for `file` as seen from the open folder `folder` (as openat and renameat take them):
// both files stay in that folder even when its name has since moved. `beforeRename`, when given,
// is called once the temporary file is whole on the disk and closed, just before the rename: a
// test stops the writer there to see what a crash at that point leaves.
int ReplaceFileIn(int folder, const std::filesystem::path& file, std::string_view content,
                  const std::function<void()>& beforeRename = {});

} // namespace platform::files
