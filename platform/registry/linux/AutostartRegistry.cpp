/*
 * Emulates the Windows registry's Run key on Linux. RegOpenKeyA and RegCreateKeyA give out small
 * integer handles for the Run key of HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER, and openKeys_ maps
 * each handle to an autostart folder. The value calls use ValueFile to turn a handle and a value
 * name into an entry file path, then write, read or unlink that desktop entry. A handle is usable
 * from its open until RegCloseKey erases it; the two root keys are never stored. Every public call
 * except RegCloseKey runs inside Guarded, so an allocation failure returns ERROR_OUTOFMEMORY
 * instead of throwing.
 */
#include "Registry.h"

#include "BoundedLines.h"
#include "CommandLine.h"
#include "DesktopEntry.h"
#include "RunKey.h"

#include <cerrno>
#include <cstring>
#include <new>
#include <string>
#include <unistd.h>

namespace platform {

namespace registry {

namespace {

// Handles start here, so no handle is ever 0, the value OpenRunKey writes to *phkResult on
// failure.
constexpr HKEY kFirstHandle = 0x100;
// Handles stay strictly below this bound, keeping them apart from the root key values.
constexpr HKEY kFirstRoot = 0x80000000;

// Only the two roots that have a Run key folder; any other value is looked up as an opened handle.
bool IsRoot(HKEY key)
{
    return key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER;
}

// Maps an errno from the file calls to a Windows code. 0 maps to success, so ReplaceFile's result
// can be passed straight in, and any errno not listed becomes ERROR_CANTWRITE.
LONG ErrorFromErrno(int error)
{
    switch (error) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
    case ENOTDIR:
        return ERROR_FILE_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_OUTOFMEMORY;
    default:
        return ERROR_CANTWRITE;
    }
}

// Runs one call, turning the only exception the work can raise into its Windows code.
template <typename Call>
LONG Guarded(Call call)
{
    try {
        return call();
    } catch (const std::bad_alloc&) {
        return ERROR_OUTOFMEMORY;
    }
}

} // namespace

// HKEY_CURRENT_USER gives nothing when folders_.User is empty because there is no home folder.
std::optional<std::filesystem::path> RunKeyRegistry::RunKeyFolder(HKEY root) const
{
    switch (root) {
    case HKEY_LOCAL_MACHINE:
        return folders_.System;
    case HKEY_CURRENT_USER:
        return folders_.User;
    default:
        return std::nullopt;
    }
}

LONG RunKeyRegistry::OpenRunKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult, LONG missingKeyError,
                                bool createFolder)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = 0;
    // A handle from an earlier open is already the Run key, which has no subkeys, so a path below
    // it gets the missing-key error; an unknown handle is invalid.
    if (!IsRoot(hKey))
        return openKeys_.contains(hKey) ? missingKeyError : ERROR_INVALID_HANDLE;
    const auto folder = RunKeyFolder(hKey);
    // Without a user folder, even the Run key path of HKEY_CURRENT_USER counts as missing.
    if (lpSubKey == nullptr || !IsRunKeyPath(lpSubKey) || !folder)
        return missingKeyError;
    // Only RegCreateKeyA makes the folder; if that fails, *phkResult stays 0.
    if (createFolder) {
        std::error_code error;
        std::filesystem::create_directories(*folder, error);
        if (error)
            return ErrorFromErrno(error.value());
    }
    // With lastHandle_ at 0 the first handle is 0x100, then 0x101. After 0x7FFFFFFF it wraps back
    // to 0x100, and the loop skips any number still in openKeys_.
    do {
        // Never 0 nor a root key: from kFirstHandle up, round again after the last.
        const bool counting = lastHandle_ >= kFirstHandle && lastHandle_ + 1 < kFirstRoot;
        lastHandle_ = counting ? lastHandle_ + 1 : kFirstHandle;
    } while (openKeys_.contains(lastHandle_));
    openKeys_.emplace(lastHandle_, *folder);
    *phkResult = lastHandle_;
    return ERROR_SUCCESS;
}

// Resolves an open handle and a value name to the entry file, so a root key passed directly gives
// ERROR_INVALID_HANDLE. For example, "My App" becomes quillaro-run-my%20app.desktop.
LONG RunKeyRegistry::ValueFile(HKEY hKey, LPCSTR lpValueName, std::filesystem::path& file) const
{
    const auto folder = openKeys_.find(hKey);
    if (folder == openKeys_.end())
        return ERROR_INVALID_HANDLE;
    if (lpValueName == nullptr || lpValueName[0] == '\0')
        return ERROR_INVALID_PARAMETER;
    const auto fileName = ValueFileName(lpValueName);
    if (!fileName)
        return ERROR_INVALID_PARAMETER;
    file = folder->second / *fileName;
    return ERROR_SUCCESS;
}

LONG RunKeyRegistry::RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return Guarded(
        [&] { return OpenRunKey(hKey, lpSubKey, phkResult, ERROR_FILE_NOT_FOUND, false); });
}

LONG RunKeyRegistry::RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return Guarded(
        [&] { return OpenRunKey(hKey, lpSubKey, phkResult, ERROR_ACCESS_DENIED, true); });
}

LONG RunKeyRegistry::RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                    const BYTE* lpData, DWORD cbData)
{
    return Guarded([&] {
        std::filesystem::path file;
        if (const LONG error = ValueFile(hKey, lpValueName, file); error != ERROR_SUCCESS)
            return error;
        // Only REG_SZ data is accepted, and a null lpData is allowed only with zero length.
        if (Reserved != 0 || dwType != REG_SZ || (lpData == nullptr && cbData != 0))
            return ERROR_INVALID_PARAMETER;
        std::string_view command(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
        // The value ends at its first NUL, so a cbData that counts the terminator adds nothing.
        command = command.substr(0, command.find('\0'));
        const std::string_view name(lpValueName);
        // Both texts must be printable UTF-8, and the command must give at least one word;
        // otherwise no file is touched.
        if (!xdg::IsValueText(name) || !xdg::IsValueText(command) ||
            SplitCommandLine(command).empty())
            return ERROR_INVALID_PARAMETER;
        // Replaces any earlier entry of the same value name in one step.
        return ErrorFromErrno(xdg::ReplaceFile(file, ValueEntryText(name, command)));
    });
}

LONG RunKeyRegistry::RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved,
                                      LPDWORD lpType, LPBYTE lpData, LPDWORD lpcbData)
{
    return Guarded([&] {
        std::filesystem::path file;
        if (const LONG error = ValueFile(hKey, lpValueName, file); error != ERROR_SUCCESS)
            return error;
        if (lpReserved != nullptr || (lpData != nullptr && lpcbData == nullptr))
            return ERROR_INVALID_PARAMETER;
        // An entry is a few short lines; a file far longer is none of ours.
        constexpr LineLimits kEntryLimits{64, 16 * 1024};
        const auto lines = ReadBoundedLines(file, kEntryLimits);
        // A file that cannot be read or exceeds the limits reads as a missing value.
        if (!lines)
            return ERROR_FILE_NOT_FOUND;
        const auto commandLine = xdg::EntryCommandLine(*lines);
        // The file exists, but its Exec line is not one a Run value could hold.
        if (!commandLine)
            return ERROR_INVALID_DATA;
        if (lpType != nullptr)
            *lpType = REG_SZ;
        // For the command "/usr/bin/app" in quotes, 14 characters, the size is 15.
        const auto size = static_cast<DWORD>(commandLine->size() + 1); // with its NUL
        // Without a buffer, the call only reports the size. A buffer that is too short is left
        // untouched and gets ERROR_MORE_DATA with the size needed.
        const bool fits = lpData == nullptr || *lpcbData >= size;
        if (lpData != nullptr && fits)
            std::memcpy(lpData, commandLine->c_str(), size);
        if (lpcbData != nullptr)
            *lpcbData = size;
        return fits ? ERROR_SUCCESS : ERROR_MORE_DATA;
    });
}

LONG RunKeyRegistry::RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    return Guarded([&] {
        std::filesystem::path file;
        if (const LONG error = ValueFile(hKey, lpValueName, file); error != ERROR_SUCCESS)
            return error;
        // A value that was never set gives ENOENT, and so ERROR_FILE_NOT_FOUND.
        return ::unlink(file.c_str()) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno);
    });
}

LONG RunKeyRegistry::RegCloseKey(HKEY hKey)
{
    // Closing a root key always succeeds. Closing the same handle twice gives ERROR_INVALID_HANDLE
    // the second time.
    if (IsRoot(hKey))
        return ERROR_SUCCESS;
    return openKeys_.erase(hKey) == 1 ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}

} // namespace registry

std::unique_ptr<Registry> MachineRegistry(const ProgramEnvironment& environment)
{
    // The folders are fixed here, at construction, from the environment as it is then.
    return std::make_unique<registry::RunKeyRegistry>(registry::RunKeyFoldersFor(environment));
}

} // namespace platform
