#pragma once
// Whether a folder holds an installation of Quillaro, and whose it is. The install step marks
// every program folder it fills; a folder with Quillaro's main program in it counts too. An
// installation owned by root was made for all users and registered to start for all of them;
// any other was made by one user for themselves.

#include "Win32Registry.h"

#include <filesystem>
#include <optional>

namespace uninstaller {

struct Installation {
    HKEY runKeyRoot; // HKEY_LOCAL_MACHINE for all users, HKEY_CURRENT_USER for one
};

// Nothing when neither the marker nor the main program is a regular file in the folder.
std::optional<Installation> FindInstallation(const std::filesystem::path& folder);

} // namespace uninstaller
