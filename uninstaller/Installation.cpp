#include "Installation.h"

#include "InstallationNames.h"

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace uninstaller {

#ifdef _WIN32
// A Windows installation is registered in the machine's Run key, as the Run key is meant.
std::optional<Installation> FindInstallation(const std::filesystem::path& folder)
{
    for (const char* name : {installation::Marker, installation::MainProgramFile}) {
        std::error_code error;
        if (std::filesystem::is_regular_file(std::filesystem::symlink_status(folder / name, error)))
            return Installation{HKEY_LOCAL_MACHINE};
    }
    return std::nullopt;
}
#else
std::optional<Installation> FindInstallation(const std::filesystem::path& folder)
{
    for (const char* name : {installation::Marker, installation::MainProgramFile}) {
        struct stat status {};
        if (::lstat((folder / name).c_str(), &status) == 0 && S_ISREG(status.st_mode))
            return Installation{status.st_uid == 0 ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER};
    }
    return std::nullopt;
}
#endif

} // namespace uninstaller
