/*
 * Maps the Run key onto XDG autostart folders. It finds the system and user folders from the
 * environment, turns value names into entry file names, and builds each entry's text from a
 * value's name and command line.
 */
#include "RunKey.h"

#include "AsciiCase.h"
#include "DesktopEntry.h"
#include "InstallationNames.h"

#include <algorithm>
#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform::registry {

namespace {

// A variable's folder when it is absolute; relative ones are ignored, as the XDG base directory
// rules require.
std::optional<std::filesystem::path> AbsoluteFolder(const std::optional<std::string>& value)
{
    if (!value || !value->starts_with('/'))
        return std::nullopt;
    return std::filesystem::path(*value);
}

std::optional<std::filesystem::path> HomeFolder(const ProgramEnvironment& environment)
{
    // Home comes first; otherwise the home is the password database entry of the effective user,
    // and that home must also be absolute. A buffer too small for the entry makes getpwuid_r fail,
    // which gives nothing.
    if (auto home = AbsoluteFolder(environment.Home))
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

} // namespace

bool IsRunKeyPath(std::string_view subKey)
{
    return EqualsIgnoringAsciiCase(subKey, installation::RunKeyPath);
}

RunKeyFolders RunKeyFoldersFor(const ProgramEnvironment& environment)
{
    RunKeyFolders folders{
        AbsoluteFolder(environment.SystemAutostart).value_or("/etc/xdg/autostart"), std::nullopt};
    // The user folder is ConfigHome/autostart, else home/.config/autostart, and it is left empty
    // when no home can be found.
    if (auto config = AbsoluteFolder(environment.ConfigHome))
        folders.User = *config / "autostart";
    else if (auto home = HomeFolder(environment))
        folders.User = *home / ".config" / "autostart";
    return folders;
}

std::optional<std::string> ValueFileName(std::string_view valueName)
{
    constexpr char hex[] = "0123456789ABCDEF";
    std::string name = "quillaro-run-";
    for (const char c : valueName) {
        const char lower = AsciiLower(c);
        // Folding before the test puts names that differ only in case on one file. Since '/', '.'
        // and '%' are escaped, the name cannot leave the folder; for example, "My App" gives
        // quillaro-run-my%20app.desktop.
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '-' ||
            lower == '_') {
            name += lower;
        } else {
            const auto byte = static_cast<unsigned char>(c);
            name += '%';
            name += hex[byte >> 4];
            name += hex[byte & 0x0F];
        }
    }
    name += ".desktop";
    if (name.size() > xdg::LongestReplaceableName)
        return std::nullopt;
    return name;
}

std::string ValueEntryText(std::string_view valueName, std::string_view commandLine)
{
    return xdg::EntryText({
        {"Type", "Application"},
        {"Name", xdg::EscapeString(valueName)},
        {"Exec", xdg::ExecValue(xdg::SplitCommandLine(commandLine))},
    });
}

} // namespace platform::registry
