#pragma once
// Where the Run key lives on Linux: one XDG autostart desktop entry per value.
//   HKEY_LOCAL_MACHINE -> the system folder /etc/xdg/autostart, or the absolute folder named
//                         by QUILLARO_SYSTEM_AUTOSTART_DIR (tests and staged installs)
//   HKEY_CURRENT_USER  -> $XDG_CONFIG_HOME/autostart, by default ~/.config/autostart
// Value names become file names that cannot leave the folder; the name itself is kept as
// the entry's Name.

#include "Win32Registry.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::registry {

// Whether subKey is installation::RunKeyPath; registry paths compare without regard to case,
// as on Windows.
bool IsRunKeyPath(std::string_view subKey);

// The autostart folder behind a root's Run key; nothing for other roots or when the user's
// home cannot be found.
std::optional<std::filesystem::path> RunKeyFolder(HKEY root);

// "quillaro-run-" + the name with ASCII letters folded to lower case (value names ignore
// case) and every byte other than a-z, 0-9, '-' and '_' written as %XX + ".desktop".
// Nothing when the result is too long for an entry file (xdg::LongestReplaceableName).
std::optional<std::string> ValueFileName(std::string_view valueName);

// The desktop entry that starts commandLine at login, named valueName.
std::string ValueEntryText(std::string_view valueName, std::string_view commandLine);

} // namespace platform::registry
