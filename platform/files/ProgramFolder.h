#pragma once
// The folder where a program keeps its files (the state file, the HTML report; the installed
// files the uninstaller removes) and the few whole-file operations done there. Files are named
// by plain file names; every file is opened, used and closed within one call, so nothing stays
// open between calls.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// How much reading a file may cost, whatever the file holds.
struct LineLimits {
    std::size_t MaxLines = 0;
    std::size_t MaxLineBytes = 0;
};

// What stands in the folder under a name: the name's own entry, a link not followed.
struct FolderEntry {
    enum class Kind { Missing, RegularFile, Other }; // Other: a folder, a link, a device, ...

    Kind Type = Kind::Missing;
    // Root's on Linux, where that makes an installation one for all users; false on Windows.
    bool OwnedByRoot = false;
};

class ProgramFolder {
public:
    virtual ~ProgramFolder() = default;

    // True when the folder holds a regular file of this name.
    virtual bool FileExists(std::string_view name) const = 0;

    // The file's lines without their line ends (LF or CR LF), read as BoundedLines says.
    // Nothing when the name is not a regular file that can be opened for reading.
    virtual std::optional<std::vector<std::string>> ReadLines(std::string_view name,
                                                              LineLimits limits) const = 0;

    // True when the folder holds a regular file of this name whose bytes are exactly `content`,
    // so that a writer can leave an unchanged file alone. A file that cannot be read holds
    // nothing.
    virtual bool FileHolds(std::string_view name, std::string_view content) const = 0;

    // Replaces the file's whole content in one step. On failure (false) the previous file, if
    // any, stays as it was and nothing else is left in the folder.
    virtual bool WriteWholeFile(std::string_view name, std::string_view content) = 0;

    // As WriteWholeFile, but a file that already holds the content is left as it is (true):
    // a save that changes nothing does not write the disk.
    bool WriteChangedFile(std::string_view name, std::string_view content)
    {
        return FileHolds(name, content) || WriteWholeFile(name, content);
    }

    // The entry under `name`; "." is the folder itself.
    virtual FolderEntry Entry(std::string_view name) const = 0;

    // Removes the name from the folder: a link itself, never what it points to, and never a
    // folder. 0 once it is gone, else the errno of the failure (ENOENT: there was nothing).
    virtual int RemoveFile(std::string_view name) = 0;
};

} // namespace platform
