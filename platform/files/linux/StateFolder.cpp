/*
 * Checks the lstat facts of a folder in a fixed order (link, kind, owner, then group or other
 * write bits) and returns the first problem found as a short phrase.
 */
#include "StateFolder.h"

#include <cstdio>

namespace platform {

std::optional<std::string> StateFolderProblem(const FolderFacts& facts, unsigned user,
                                              bool rootMayOwn)
{
    if (facts.Link)
        return "is a link";
    if (!facts.Folder)
        return "is not a folder";
    if (facts.Owner != user && !(rootMayOwn && facts.Owner == 0))
        return "belongs to user " + std::to_string(facts.Owner);
    constexpr unsigned kWritableByGroupOrOthers = 0022;
    if ((facts.Mode & kWritableByGroupOrOthers) != 0) {
        char mode[8];
        // Example: mode 040775 prints as "0775", since the mask drops the file-type bits; 0775 has
        // the group write bit, so it is refused.
        std::snprintf(mode, sizeof mode, "%04o", facts.Mode & 07777);
        return std::string("can be written by others (mode ") + mode + ")";
    }
    return std::nullopt;
}

} // namespace platform
