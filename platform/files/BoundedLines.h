#pragma once
// Cutting a stream of bytes into lines at a bounded cost, so that a damaged or hostile file (one
// line of a gigabyte, a device that never ends) costs no more than a sound one may.

#include "ProgramFolder.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// A line ends at LF; a CR just before the LF belongs to the line end. A last line without a line
// end counts as a line. Reading ends after MaxLines lines, or at a line longer than MaxLineBytes:
// that line is kept cut to MaxLineBytes and what follows it is not read.
class BoundedLines {
public:
    explicit BoundedLines(LineLimits limits) : limits_(limits) {}

    // Takes the next bytes of the stream; false once no more are wanted.
    bool Feed(std::string_view bytes);

    // The lines read, once the stream has ended or no more bytes are wanted.
    std::vector<std::string> Finish() &&;

private:
    void EndLine();
    bool Full() const { return tooLong_ || lines_.size() >= limits_.MaxLines; }

    LineLimits limits_;
    std::vector<std::string> lines_;
    std::string current_;
    bool tooLong_ = false;
};

// The lines of the regular file at `path`, read as BoundedLines says; nothing when it is not a
// regular file that can be opened for reading. A read that fails midway keeps the lines before.
std::optional<std::vector<std::string>> ReadBoundedLines(const std::filesystem::path& path,
                                                         LineLimits limits);

#ifndef _WIN32
// The same for `path` as seen from the open folder `folder` (as openat takes them).
std::optional<std::vector<std::string>>
ReadBoundedLinesIn(int folder, const std::filesystem::path& path, LineLimits limits);
#endif

} // namespace platform
