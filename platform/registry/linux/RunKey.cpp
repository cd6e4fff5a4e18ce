/*
 * Maps the Run key onto XDG autostart folders: it chooses the folders, recognises the key path,
 * names entry files after values and builds the entry that runs a command.
 */
#include "RunKey.h"

#include "AsciiCase.h"
#include "CommandLine.h"
#include "DesktopEntry.h"
#include "InstallationNames.h"
#include "XdgFolders.h"

namespace platform::registry {

bool IsRunKeyPath(std::string_view subKey)
{
    return EqualsIgnoringAsciiCase(subKey, installation::RunKeyPath);
}

RunKeyFolders RunKeyFoldersFor(const ProgramEnvironment& environment)
{
    // The system folder always has a value; only the user folder can be missing.
    RunKeyFolders folders{
        xdg::AbsoluteFolder(environment.SystemAutostart).value_or("/etc/xdg/autostart"),
        std::nullopt};
    if (auto config = xdg::AbsoluteFolder(environment.ConfigHome))
        folders.User = *config / "autostart";
    else if (auto home = xdg::HomeFolder(environment))
        folders.User = *home / ".config" / "autostart";
    return folders;
}

std::optional<std::string> ValueFileName(std::string_view valueName)
{
    constexpr char hex[] = "0123456789ABCDEF";
    std::string name = "quillaro-run-";
    for (const char c : valueName) {
        const char lower = AsciiLower(c);
        if ((lower >= 'a' && lower <= 'z') || (lower >= '0' && lower <= '9') || lower == '-' ||
            lower == '_') {
            name += lower;
        } else {
            // The original byte is escaped, and '%' itself becomes %25, so only names that differ
            // in ASCII case share a file. For example, a space gives %20.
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
        {"Exec", xdg::ExecValue(SplitCommandLine(commandLine))},
    });
}

} // namespace platform::registry
