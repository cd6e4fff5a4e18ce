#pragma once
// Quillaro's entry in the applications menu on Linux: one desktop entry, installation::MenuEntry,
// in the applications folder for every user or in the user's own.
//   for every user  /usr/local/share/applications
//   for the user    $XDG_DATA_HOME/applications, by default ~/.local/share/applications
// QUILLARO_APPLICATIONS_DIR, when absolute, stands for both (staged installs and tests).

#include "MenuEntries.h"
#include "ProgramEnvironment.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform::xdg {

struct ApplicationsFolders {
    std::filesystem::path System;              // for every user
    std::optional<std::filesystem::path> User; // none without a home
};

ApplicationsFolders ApplicationsFoldersFor(const ProgramEnvironment& environment);

class MenuEntryFiles final : public MenuEntries {
public:
    explicit MenuEntryFiles(ApplicationsFolders folders) : folders_(std::move(folders)) {}

    // Writes the entry that starts `program` (an absolute path that IsValueText accepts),
    // making its folder when needed. 0, or the errno of the step that failed.
    int Write(bool forEveryone, const std::string& program);

    std::optional<std::string> CommandLine(bool forEveryone) const override;
    int Remove(bool forEveryone) override;

    // The entry's file; nothing without a folder for it.
    std::optional<std::filesystem::path> File(bool forEveryone) const;

private:
    ApplicationsFolders folders_;
};

} // namespace platform::xdg
