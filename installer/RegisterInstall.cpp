// The install step's own program: registers an installed Quillaro with the desktop.
//   quillaro-register autostart FOLDER               start FOLDER's Quillaro at login: for
//                                                    every user when run as root, else for
//                                                    the user running it
//   quillaro-register menu-entry FOLDER APPLICATIONS put it into the applications menu
// FOLDER is the absolute path of the program folder.

#include "DesktopEntry.h"
#include "InstallationNames.h"
#include "SaveString.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace {

int RegisterAutostart(const std::string& program)
{
    const bool forEveryone = ::geteuid() == 0;
    // Quoted as a Run value command line, so a folder with blanks stays one word.
    const LONG error =
        savestring(forEveryone ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER, installation::RunKeyPath,
                   installation::RunValueName, '"' + program + '"');
    if (error == ERROR_SUCCESS)
        return 0;
    std::cerr << "quillaro-register: cannot register autostart for "
              << (forEveryone ? "all users" : "you") << ", error " << error << '\n';
    return 1;
}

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

int Usage()
{
    std::cerr << "usage: quillaro-register autostart FOLDER\n"
                 "       quillaro-register menu-entry FOLDER APPLICATIONS_FOLDER\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return Usage();
    const std::string_view command = argv[1];
    const std::string folder = argv[2];
    const std::string program =
        (std::filesystem::path(folder) / installation::MainProgram).string();
    if (folder.empty() || folder.front() != '/' || folder.find('"') != std::string::npos ||
        !platform::xdg::IsValueText(folder)) {
        std::cerr << "quillaro-register: FOLDER must be an absolute UTF-8 path without quotes or "
                     "control characters\n";
        return 2;
    }
    if (command == "autostart" && argc == 3)
        return RegisterAutostart(program);
    if (command == "menu-entry" && argc == 4)
        return AddMenuEntry(program, argv[3]);
    return Usage();
}
