#pragma once
// An installation's entry in the desktop's applications menu, as an interface: on Linux a
// desktop entry for every user or for one (MenuEntryFiles.h). The Windows folder is put into no
// menu: its uninstaller is handed none.

#include <optional>
#include <string>

namespace platform {

class MenuEntries {
public:
    virtual ~MenuEntries() = default;

    // The command line the entry for every user (or the one for the user running) starts, each
    // word in double quotes; nothing when there is no such entry, or none that says.
    virtual std::optional<std::string> CommandLine(bool forEveryone) const = 0;

    // Removes that entry: 0, or the errno of the failure (ENOENT: there was none).
    virtual int Remove(bool forEveryone) = 0;
};

} // namespace platform
