/*
 * Compares a regular file with given bytes while reading it, and stops at the first piece that
 * does not match.
 */
#include "SameContent.h"

#include "RegularFile.h"

#include <functional>

namespace platform {

namespace {

// Whether what `read` (one of the ReadRegularFile calls) hands over is exactly `content`.
bool ReadsAs(
    std::string_view content,
    const std::function<RegularFileRead(const std::function<bool(std::string_view)>&)>& read)
{
    std::string_view rest = content;
    bool same = true;
    const RegularFileRead result = read([&](std::string_view bytes) {
        // A piece that runs past the end of content also fails: with content "abc", a file piece
        // "abcd" stops the read.
        same = rest.starts_with(bytes);
        if (same)
            rest.remove_prefix(bytes.size());
        return same;
    });
    // Done alone is not enough, since the taker stopping also gives Done. A short file "ab" leaves
    // rest as "c".
    return result == RegularFileRead::Done && same && rest.empty();
}

} // namespace

bool RegularFileHolds(const std::filesystem::path& path, std::string_view content)
{
    return ReadsAs(content, [&](const auto& take) { return ReadRegularFile(path, take); });
}

#ifndef _WIN32
bool RegularFileHoldsIn(int folder, const std::filesystem::path& path, std::string_view content)
{
    return ReadsAs(content,
                   [&](const auto& take) { return ReadRegularFileIn(folder, path, take); });
}
#endif

} // namespace platform
