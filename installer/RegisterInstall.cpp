// The install step's own program: registers an installed Quillaro with the desktop.
//   quillaro-register check FOLDER       whether FOLDER can be registered at all, asked before
//                                        anything is installed there: status 0, else 2 and why
//   quillaro-register autostart FOLDER   start FOLDER's Quillaro at login: for every user when
//                                        run as root (on Windows always, as an administrator),
//                                        else for the user running it
//   quillaro-register menu-entry FOLDER  put it into the applications menu (Linux), for every
//                                        user or for the user running it, as above
// FOLDER is the absolute path of the program folder. Of the environment it reads only where the
// autostart and menu entries live (Linux), in main().

#include "InstallationNames.h"
#include "ProgramEnvironment.h"
#include "SaveString.h"

#ifndef _WIN32
#include "DesktopEntry.h"
#include "MenuEntryFiles.h"
#include <unistd.h>
#endif

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

// Windows keeps the Run value for every user of the machine, as the Run key is meant.
bool ForEveryone()
{
#ifdef _WIN32
    return true;
#else
    return ::geteuid() == 0;
#endif
}

int RegisterAutostart(platform::Registry& registry, const std::string& program)
{
    const bool forEveryone = ForEveryone();
    // Quoted as a Run value command line, so a folder with blanks stays one word.
    const LONG error =
        savestring(registry, forEveryone ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER,
                   installation::RunKeyPath, installation::RunValueName, '"' + program + '"');
    if (error == ERROR_SUCCESS)
        return 0;
    std::cerr << "quillaro-register: cannot register autostart for "
              << (forEveryone ? "all users" : "you") << ", error " << error << '\n';
    return 1;
}

// Absolute and unquoted, so that it stays one word of the Run value's command line. On Linux
// also text that desktop entries hold and launchers start as it stands: UTF-8 without control
// characters; without a backslash, which would make the install step's paths name other
// folders; and without '%', which the entries write as "%%" but GLib's launchers look for as it
// stands, so they would neither start the program nor list it.
bool IsUsableFolder(const std::string& folder)
{
    if (!std::filesystem::path(folder).is_absolute() || folder.find('"') != std::string::npos)
        return false;
#ifdef _WIN32
    return true;
#else
    return platform::xdg::IsValueText(folder) && folder.find_first_of("\\%") == std::string::npos;
#endif
}

#ifndef _WIN32
int AddMenuEntry(const platform::ProgramEnvironment& environment, const std::string& program)
{
    const bool forEveryone = ForEveryone();
    platform::xdg::MenuEntryFiles entries(platform::xdg::ApplicationsFoldersFor(environment));
    const int error = entries.Write(forEveryone, program);
    if (error == 0)
        return 0;
    std::cerr << "quillaro-register: cannot write the menu entry "
              << entries.File(forEveryone).value_or(installation::MenuEntry).string() << ": "
              << std::strerror(error) << '\n';
    return 1;
}
#endif

int Usage()
{
    std::cerr << "usage: quillaro-register check FOLDER\n"
                 "       quillaro-register autostart FOLDER\n"
#ifndef _WIN32
                 "       quillaro-register menu-entry FOLDER\n"
#endif
        ;
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    const platform::ProgramEnvironment environment =
        platform::ReadProgramEnvironment([](const char* name) { return std::getenv(name); });
    if (argc != 3)
        return Usage();
    const std::string_view command = argv[1];
    const std::string folder = argv[2];
    const std::string program =
        (std::filesystem::path(folder) / installation::MainProgramFile).string();
    if (!IsUsableFolder(folder)) {
#ifdef _WIN32
        std::cerr << "quillaro-register: FOLDER must be an absolute path without quotes\n";
#else
        std::cerr << "quillaro-register: FOLDER must be an absolute UTF-8 path without quotes, "
                     "backslashes, percent signs or control characters\n";
#endif
        return 2;
    }
    if (command == "check")
        return 0;
    if (command == "autostart")
        return RegisterAutostart(*platform::MachineRegistry(environment), program);
#ifndef _WIN32
    if (command == "menu-entry")
        return AddMenuEntry(environment, program);
#endif
    return Usage();
}
