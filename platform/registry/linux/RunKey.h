#pragma once
// Where the Run key lives on Linux: one XDG autostart desktop entry per value.
//   HKEY_LOCAL_MACHINE -> the system folder /etc/xdg/autostart, or the absolute folder named
//                         by QUILLARO_SYSTEM_AUTOSTART_DIR (staged installs)
//   HKEY_CURRENT_USER  -> $XDG_CONFIG_HOME/autostart, by default ~/.config/autostart
// Value names become file names that cannot leave the folder; the name itself is kept as
// the entry's Name.

#include "ProgramEnvironment.h"
#include "Registry.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace platform::registry {

// The autostart folders the two roots' Run keys stand for.
struct RunKeyFolders {
    std::filesystem::path System;              // HKEY_LOCAL_MACHINE's
    std::optional<std::filesystem::path> User; // HKEY_CURRENT_USER's; none without a home
};

// The folders as the environment names them; relative folders in it are ignored, as the XDG
// base directory rules require. Without HOME the user's home comes from the password database.
RunKeyFolders RunKeyFoldersFor(const ProgramEnvironment& environment);

// Whether subKey is installation::RunKeyPath; registry paths compare without regard to case,
// as on Windows.
bool IsRunKeyPath(std::string_view subKey);

// "quillaro-run-" + the name with ASCII letters folded to lower case (value names ignore
// case) and every byte other than a-z, 0-9, '-' and '_' written as %XX + ".desktop".
// Nothing when the result is too long for an entry file (xdg::LongestReplaceableName).
std::optional<std::string> ValueFileName(std::string_view valueName);

// The desktop entry that starts commandLine at login, named valueName.
std::string ValueEntryText(std::string_view valueName, std::string_view commandLine);

// The registry calls over the two Run keys' folders. Opening the Run key neither needs nor
// makes its folder; creating it makes the folder. Other keys cannot be created:
// ERROR_ACCESS_DENIED. Values are REG_SZ command lines as Run values hold them: words separated
// by blanks, double quotes keeping blanks inside a word, the text ending at its first NUL. A
// value reads back as its entry runs it, each word in double quotes (xdg::EntryCommandLine);
// an entry file that says no such command line gives ERROR_INVALID_DATA.
// Names and texts that are not UTF-8 or hold control characters, empty names and names too
// long for an entry file give ERROR_INVALID_PARAMETER.
class RunKeyRegistry final : public Registry {
public:
    explicit RunKeyRegistry(RunKeyFolders folders) : folders_(std::move(folders)) {}

    LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) override;
    LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) override;
    LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                        const BYTE* lpData, DWORD cbData) override;
    LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                          LPBYTE lpData, LPDWORD lpcbData) override;
    LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) override;
    LONG RegCloseKey(HKEY hKey) override;

private:
    std::optional<std::filesystem::path> RunKeyFolder(HKEY root) const;
    // What RegOpenKeyA and RegCreateKeyA share. missingKeyError is the answer for paths that
    // are not the Run key.
    LONG OpenRunKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult, LONG missingKeyError,
                    bool createFolder);
    // The entry file of a value of an open key.
    LONG ValueFile(HKEY hKey, LPCSTR lpValueName, std::filesystem::path& file) const;

    RunKeyFolders folders_;
    // The keys opened and not yet closed, by handle: each one the Run key of a root, held as
    // the autostart folder it stood for when it was opened.
    std::map<HKEY, std::filesystem::path> openKeys_;
    HKEY lastHandle_ = 0;
};

} // namespace platform::registry
