// The install step's own program: registers an installed Quillaro with the desktop.
//   quillaro-register autostart PROGRAM          start PROGRAM at every login, for all users
//   quillaro-register menu-entry PROGRAM FOLDER  put Quillaro into the applications menu
// PROGRAM is the absolute path of the installed main program.

#include "DesktopEntry.h"
#include "SaveString.h"

#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>

namespace {

constexpr const char* RunKey = R"(SOFTWARE\Microsoft\Windows\CurrentVersion\Run)";
constexpr const char* AutostartValue = "Quillaro~@#";

int RegisterAutostart(const std::string& program)
{
    // Quoted as a Run value command line, so a folder with blanks stays one word.
    const LONG error = savestring(HKEY_LOCAL_MACHINE, RunKey, AutostartValue, '"' + program + '"');
    if (error == ERROR_SUCCESS)
        return 0;
    std::cerr << "quillaro-register: cannot register autostart for all users"
              << (error == ERROR_ACCESS_DENIED ? " (no permission; run as root)" : "") << ", error "
              << error << '\n';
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
    std::cerr << "usage: quillaro-register autostart PROGRAM\n"
                 "       quillaro-register menu-entry PROGRAM APPLICATIONS_FOLDER\n";
    return 2;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc < 3)
        return Usage();
    const std::string_view command = argv[1];
    const std::string program = argv[2];
    if (program.empty() || program.front() != '/' || program.find('"') != std::string::npos ||
        platform::xdg::HasControlCharacter(program)) {
        std::cerr << "quillaro-register: PROGRAM must be an absolute path without quotes or "
                     "control characters\n";
        return 2;
    }
    if (command == "autostart" && argc == 3)
        return RegisterAutostart(program);
    if (command == "menu-entry" && argc == 4)
        return AddMenuEntry(program, argv[3]);
    return Usage();
}
