#pragma once
// Whether a folder may keep one user's state (the settings and the HTML report, which names the
// disk's serial number). Only a real folder of the user's own, which no one else may write to:
// anything else another user could steer, by handing over settings that start warnings, or by
// reading the report where the user's program writes it.

#include <optional>
#include <string>

namespace platform {

// What lstat tells about the folder's own entry, a link not followed.
struct FolderFacts {
    bool Link = false;
    bool Folder = false;
    unsigned Owner = 0; // user id
    unsigned Mode = 0;  // permission bits, with set-id and sticky bits
};

// Why the folder may not keep the state of `user`, in a few words ("is a link", "belongs to
// user 1001", ...), or nothing when it may. With `rootMayOwn` a folder of root's is as good as
// the user's own: a folder the system set up for a program of root's (a textfile collector's).
std::optional<std::string> StateFolderProblem(const FolderFacts& facts, unsigned user,
                                              bool rootMayOwn = false);

} // namespace platform
