/*
 * Decides whether a folder holds an installation by the first regular file among the marker and
 * the main program, and takes the Run key's root from that file.
 */
#include "Installation.h"

#include "InstallationNames.h"

namespace uninstaller {

namespace {

// The entry is read only off Windows.
HKEY RunKeyRootOf([[maybe_unused]] const platform::FolderEntry& installed)
{
#ifdef _WIN32
    return HKEY_LOCAL_MACHINE;
#else
    return installed.OwnedByRoot ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
#endif
}

} // namespace

std::optional<Installation> FindInstallation(const platform::ProgramFolder& folder)
{
    for (const char* name : {installation::Marker, installation::MainProgramFile}) {
        const platform::FolderEntry entry = folder.Entry(name);
        if (entry.Type == platform::FolderEntry::Kind::RegularFile)
            return Installation{RunKeyRootOf(entry)};
    }
    return std::nullopt;
}

} // namespace uninstaller
