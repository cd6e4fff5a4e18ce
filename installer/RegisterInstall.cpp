// The install step's own program: registers an installed Quillaro with the desktop.
//   quillaro-register autostart PROGRAM          start PROGRAM at every login, for all users
//   quillaro-register menu-entry PROGRAM FOLDER  put Quillaro into the applications menu
//                                                (Linux; Windows has no such folder to fill)
// PROGRAM is the absolute path of the installed main program.

#include "SaveString.h"

#ifndef _WIN32
#include "DesktopEntry.h"
#endif

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

#ifdef _WIN32
constexpr const char* kAdministrator = "an administrator";
#else
constexpr const char* kAdministrator = "root";
#endif

constexpr const char* RunKey = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
constexpr const char* AutostartValue = "Quillaro~@#";

int RegisterAutostart(const std::string& program)
{
    // Quoted as a Run value command line, so a folder with blanks stays one word.
    const LONG error = savestring(HKEY_LOCAL_MACHINE, RunKey, AutostartValue, '"' + program + '"');
    if (error == ERROR_SUCCESS)
        return 0;
    std::cerr << "quillaro-register: cannot register autostart for all users"
              << (error == ERROR_ACCESS_DENIED
                      ? std::string(" (no permission; run as ") + kAdministrator + ")"
                      : std::string())
              << ", error " << error << '\n';
    return 1;
}

bool IsUsableProgramPath(const std::string& program)
{
    if (!std::filesystem::path(program).is_absolute() || program.find('"') != std::string::npos)
        return false;
#ifdef _WIN32
    return true; // Windows paths hold no control characters
#else
    return !platform::xdg::HasControlCharacter(program);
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
    std::cerr << "usage: quillaro-register autostart PROGRAM\n"
#ifndef _WIN32
                 "       quillaro-register menu-entry PROGRAM APPLICATIONS_FOLDER\n"
#endif
        ;
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return Usage();
    const std::string_view command = argv[1];
    const std::string program = argv[2];
    if (!IsUsableProgramPath(program)) {
        std::cerr << "quillaro-register: PROGRAM must be an absolute path without quotes or "
                     "control characters\n";
        return 2;
    }
    if (command == "autostart" && argc == 3)
        return RegisterAutostart(program);
#ifndef _WIN32
    if (command == "menu-entry" && argc == 4)
        return AddMenuEntry(program, argv[3]);
#endif
    return Usage();
}
