// The install step's own program: registers an installed Quillaro with the desktop.
//   quillaro-register autostart FOLDER               start FOLDER's Quillaro at login: for
//                                                    every user when run as root (on Windows
//                                                    always, as an administrator), else for
//                                                    the user running it
//   quillaro-register menu-entry FOLDER APPLICATIONS put it into the applications menu (Linux)
// FOLDER is the absolute path of the program folder. Of the environment it reads only where the
// autostart entries live (Linux), in main().

#include "InstallationNames.h"
#include "ProgramEnvironment.h"
#include "SaveString.h"

#ifndef _WIN32
#include "DesktopEntry.h"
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

// Absolute and unquoted, so that it stays one word of the Run value's command line; on Linux
// also text a desktop entry can hold (Windows paths cannot hold control characters).
bool IsUsableFolder(const std::string& folder)
{
    if (!std::filesystem::path(folder).is_absolute() || folder.find('"') != std::string::npos)
        return false;
#ifdef _WIN32
    return true;
#else
    return platform::xdg::IsValueText(folder);
#endif
}

#ifndef _WIN32
int AddMenuEntry(const std::string& program, const std::filesystem::path& applications)
{
    namespace xdg = platform::xdg;
    const std::string entry = xdg::EntryText({
        {"Type", "Application"},
        {"Name", "Quillaro"},
        {"Comment", "Watch the health of your hard disks"},
        {"Exec", xdg::ExecValue({program})},
        {"TryExec", xdg::EscapeString(program)}, // hides the entry once the program is removed
        {"Icon", "drive-harddisk"},
        {"Terminal", "false"},
        {"Categories", "System;Monitor;"},
    });
    std::error_code folderError;
    std::filesystem::create_directories(applications, folderError);
    const int error = folderError ? folderError.value()
                                  : xdg::ReplaceFile(applications / "quillaro.desktop", entry);
    if (error == 0)
        return 0;
    std::cerr << "quillaro-register: cannot write the menu entry in " << applications << ": "
              << std::strerror(error) << '\n';
    return 1;
}
#endif

int Usage()
{
    std::cerr << "usage: quillaro-register autostart FOLDER\n"
#ifndef _WIN32
                 "       quillaro-register menu-entry FOLDER APPLICATIONS_FOLDER\n"
#endif
        ;
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    const platform::ProgramEnvironment environment =
        platform::ReadProgramEnvironment([](const char* name) { return std::getenv(name); });
    if (argc < 3)
        return Usage();
    const std::string_view command = argv[1];
    const std::string folder = argv[2];
    const std::string program =
        (std::filesystem::path(folder) / installation::MainProgramFile).string();
    if (!IsUsableFolder(folder)) {
        std::cerr << "quillaro-register: FOLDER must be an absolute UTF-8 path without quotes or "
                     "control characters\n";
        return 2;
    }
    if (command == "autostart" && argc == 3)
        return RegisterAutostart(*platform::MachineRegistry(environment), program);
#ifndef _WIN32
    if (command == "menu-entry" && argc == 4)
        return AddMenuEntry(program, argv[3]);
#endif
    return Usage();
}
