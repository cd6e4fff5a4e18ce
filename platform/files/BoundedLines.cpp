/*
 * Feed cuts the pieces of a stream into lines and keeps the unfinished line in current_ across
 * calls. EndLine trims and stores each line, and Finish adds a last line that has no LF.
 * ReadBoundedLines feeds it the pieces of a regular file and stops the read once Full says no more
 * are wanted.
 */
#include "BoundedLines.h"

#include "RegularFile.h"

#include <algorithm>

namespace platform {

bool BoundedLines::Feed(std::string_view bytes)
{
    // The line being read may hold one byte more than a line may: the CR of its CR LF.
    const std::size_t capacity = limits_.MaxLineBytes + 1;
    while (!bytes.empty() && !Full()) {
        // With MaxLineBytes 4, "abcdefg\n" gives end 7 and room 5, so "abcde" is kept. EndLine
        // then cuts it to "abcd" and marks it too long, and reading stops.
        const std::size_t end = std::min(bytes.find('\n'), bytes.size());
        const std::size_t room = capacity - current_.size();
        if (end > room) {
            current_.append(bytes.substr(0, room));
            EndLine();
            break;
        }
        current_.append(bytes.substr(0, end));
        bytes.remove_prefix(end);
        if (bytes.empty())
            break; // the line goes on in the next bytes
        bytes.remove_prefix(1);
        // The CR may have come at the end of an earlier piece, so it is looked for in current_,
        // not in bytes.
        if (!current_.empty() && current_.back() == '\r')
            current_.pop_back();
        EndLine();
    }
    return !Full();
}

void BoundedLines::EndLine()
{
    if (current_.size() > limits_.MaxLineBytes) {
        current_.resize(limits_.MaxLineBytes);
        tooLong_ = true;
    }
    lines_.push_back(std::move(current_));
    // A moved-from string has no set content, and clear makes the next line start empty.
    current_.clear();
}

std::vector<std::string> BoundedLines::Finish() &&
{
    if (!current_.empty() && !Full())
        EndLine();
    return std::move(lines_);
}

namespace {

// The lines of what `read` (one of the ReadRegularFile calls) hands over.
std::optional<std::vector<std::string>>
LinesOf(LineLimits limits,
        const std::function<RegularFileRead(const std::function<bool(std::string_view)>&)>& read)
{
    BoundedLines lines(limits);
    // ReadFailed keeps the lines read before the failure, as Done does. The other results mean
    // nothing was read.
    switch (read([&](std::string_view bytes) { return lines.Feed(bytes); })) {
    case RegularFileRead::Done:
    case RegularFileRead::ReadFailed:
        return std::move(lines).Finish();
    case RegularFileRead::CannotOpen:
    case RegularFileRead::Folder:
    case RegularFileRead::NotARegularFile:
        break;
    }
    return std::nullopt;
}

} // namespace

std::optional<std::vector<std::string>> ReadBoundedLines(const std::filesystem::path& path,
                                                         LineLimits limits)
{
    return LinesOf(limits, [&](const auto& take) { return ReadRegularFile(path, take); });
}

#ifndef _WIN32
std::optional<std::vector<std::string>>
ReadBoundedLinesIn(int folder, const std::filesystem::path& path, LineLimits limits)
{
    return LinesOf(limits, [&](const auto& take) { return ReadRegularFileIn(folder, path, take); });
}
#endif

} // namespace platform
