#pragma once
// Whether a folder holds an installation of Quillaro, and whose it is. The install step marks
// every program folder it fills; a folder with Quillaro's main program in it counts too. On
// Linux an installation owned by root was made for all users and registered to start for all of
// them; any other was made by one user for themselves. On Windows an installation is registered
// in the machine's Run key, as the Run key is meant.

#include "ProgramFolder.h"
#include "Registry.h"

#include <optional>

namespace uninstaller {

struct Installation {
    HKEY runKeyRoot; // HKEY_LOCAL_MACHINE for all users, HKEY_CURRENT_USER for one
};

// Nothing when neither the marker nor the main program is a regular file in the folder.
std::optional<Installation> FindInstallation(const platform::ProgramFolder& folder);

} // namespace uninstaller
