/*
 * Collects what stayed as item and reason pairs and joins them into one line grouped by reason;
 * FileRemovalProblem turns the errno of a failed removal into those reason words.
 */
#include "Leftovers.h"

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace uninstaller {

void Leftovers::Add(std::string item, std::string reason)
{
    items_.emplace_back(std::move(item), std::move(reason));
}

std::string Leftovers::Line() const
{
    // Each reason once, in the order of its first item: adding a with x, then b with y, then c
    // with x gives "Not removed: a, c (x); b (y)".
    std::vector<std::string> reasons;
    for (const auto& [item, reason] : items_)
        if (std::find(reasons.begin(), reasons.end(), reason) == reasons.end())
            reasons.push_back(reason);
    std::string line = "Not removed: ";
    for (const auto& reason : reasons) {
        if (&reason != &reasons.front())
            line += "; ";
        bool first = true;
        for (const auto& [item, itemReason] : items_) {
            if (itemReason != reason)
                continue;
            line += first ? item : ", " + item;
            first = false;
        }
        line += " (" + reason + ")";
    }
    return line;
}

std::string FileRemovalProblem(int error, bool folderIsRoots)
{
    switch (error) {
    case EACCES:
        return folderIsRoots ? "needs root" : "no permission";
    case EPERM:
        return "protected";
    case EROFS:
        return "read-only file system";
    case EISDIR:
        return "a folder";
    case EBUSY:
    case ETXTBSY:
        return "in use";
    default:
        // Any other errno falls back to the C library's message for it.
        return std::strerror(error);
    }
}

} // namespace uninstaller
