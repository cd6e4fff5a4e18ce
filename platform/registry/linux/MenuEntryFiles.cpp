/*
 * Manages the program's single desktop entry in the applications menu, either in the folder for
 * every user or in the user's own. ApplicationsFoldersFor picks the folders from the environment.
 * File turns that choice into a path, and Write, CommandLine and Remove all go through it, giving
 * ENOENT or nothing when the user has no folder. Write builds the whole entry text before it
 * touches the disk.
 */
#include "MenuEntryFiles.h"

#include "BoundedLines.h"
#include "DesktopEntry.h"
#include "InstallationNames.h"
#include "Product.h"
#include "XdgFolders.h"

#include <cerrno>
#include <unistd.h>

namespace platform::xdg {

ApplicationsFolders ApplicationsFoldersFor(const ProgramEnvironment& environment)
{
    // A staged folder serves both choices, so both write the same file.
    if (auto staged = AbsoluteFolder(environment.Applications))
        return {*staged, *staged};
    ApplicationsFolders folders{"/usr/local/share/applications", std::nullopt};
    if (auto data = AbsoluteFolder(environment.DataHome))
        folders.User = *data / "applications";
    else if (auto home = HomeFolder(environment))
        folders.User = *home / ".local" / "share" / "applications";
    return folders;
}

std::optional<std::filesystem::path> MenuEntryFiles::File(bool forEveryone) const
{
    // The system folder is always set; only the user folder may be absent.
    const auto& folder = forEveryone ? std::optional(folders_.System) : folders_.User;
    if (!folder)
        return std::nullopt;
    return *folder / installation::MenuEntry;
}

int MenuEntryFiles::Write(bool forEveryone, const std::string& program)
{
    const auto file = File(forEveryone);
    if (!file)
        return ENOENT;
    const std::string entry = EntryText({
        {"Type", "Application"},
        {"Name", kProductName},
        {"Comment", "Watch the health of your hard disks"},
        {"Exec", ExecValue({program})},
        {"TryExec", EscapeString(program)}, // hides the entry once the program is removed
        {"Icon", "drive-harddisk"},
        {"Terminal", "false"},
        {"Categories", "System;Monitor;"},
    });
    std::error_code folderError;
    std::filesystem::create_directories(file->parent_path(), folderError);
    // Both failures are errno values, so callers see a single kind of code.
    return folderError ? folderError.value() : ReplaceFile(*file, entry);
}

std::optional<std::string> MenuEntryFiles::CommandLine(bool forEveryone) const
{
    // An entry is a few short lines; a file far longer is none of ours.
    constexpr LineLimits kEntryLimits{64, 16 * 1024};
    const auto file = File(forEveryone);
    const auto lines = file ? ReadBoundedLines(*file, kEntryLimits) : std::nullopt;
    return lines ? EntryCommandLine(*lines) : std::nullopt;
}

int MenuEntryFiles::Remove(bool forEveryone)
{
    const auto file = File(forEveryone);
    if (!file)
        return ENOENT;
    return ::unlink(file->c_str()) == 0 ? 0 : errno;
}

} // namespace platform::xdg
