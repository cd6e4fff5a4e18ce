#include "Installation.h"

#include "InstallationNames.h"

#include <sys/stat.h>

namespace uninstaller {

std::optional<Installation> FindInstallation(const std::filesystem::path& folder)
{
    for (const char* name : {installation::Marker, installation::MainProgram}) {
        struct stat status {};
        if (::lstat((folder / name).c_str(), &status) == 0 && S_ISREG(status.st_mode))
            return Installation{status.st_uid == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER};
    }
    return std::nullopt;
}

} // namespace uninstaller
