/*
 * Implements the registry calls over autostart folders. Opening a root's Run key registers its
 * folder under a fresh handle in a process-wide table, and each value of that key is one desktop
 * entry file in the folder. Closing the handle drops it from the table. Every call except
 * RegCloseKey runs under Guarded, so an allocation failure comes back as ERROR_OUTOFMEMORY rather
 * than as an exception.
 */
#include "Win32Registry.h"

#include "DesktopEntry.h"
#include "RunKey.h"

#include <cerrno>
#include <map>
#include <mutex>
#include <new>
#include <optional>
#include <string>
#include <unistd.h>

using platform::registry::IsRunKeyPath;
using platform::registry::RunKeyFolder;
using platform::registry::ValueEntryText;
using platform::registry::ValueFileName;

namespace {

// The keys opened and not yet closed, by handle. Each one is the Run key of a root, held as
// the autostart folder it stood for when it was opened.
class OpenKeys {
public:
    HKEY Add(std::filesystem::path folder)
    {
        const std::scoped_lock lock(mutex_);
        do {
            // next_ starts at 0xFF, so the first handle is 0x100. It wraps back to 0x100 before
            // reaching the root range, and the loop skips handles that are still open.
            next_ = next_ + 1 < firstRoot ? next_ + 1 : firstHandle; // never 0 nor a root key
        } while (keys_.contains(next_));
        keys_.emplace(next_, std::move(folder));
        return next_;
    }

    std::optional<std::filesystem::path> Folder(HKEY key) const
    {
        const std::scoped_lock lock(mutex_);
        const auto found = keys_.find(key);
        if (found == keys_.end())
            return std::nullopt;
        // Returns a copy of the folder stored when the key was opened.
        return found->second;
    }

    bool Remove(HKEY key)
    {
        const std::scoped_lock lock(mutex_);
        return keys_.erase(key) == 1;
    }

private:
    static constexpr HKEY firstHandle = 0x100;
    static constexpr HKEY firstRoot = 0x80000000;
    mutable std::mutex mutex_;
    std::map<HKEY, std::filesystem::path> keys_;
    HKEY next_ = firstHandle - 1;
};

OpenKeys& Keys()
{
    // A function-local static is built on first use, and C++ makes that initialisation
    // thread-safe.
    static OpenKeys keys;
    return keys;
}

bool IsRoot(HKEY key)
{
    return key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER;
}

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
        // Every other errno reads as a failed write.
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

// What RegOpenKeyA and RegCreateKeyA share. missingKeyError is the answer for paths that are
// not the Run key.
LONG OpenRunKey(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult, LONG missingKeyError,
                bool createFolder)
{
    if (phkResult == nullptr)
        return ERROR_INVALID_PARAMETER;
    *phkResult = 0;
    // An open non-root handle has no subkeys, so the path is missing below it; an unknown handle
    // is a bad handle.
    if (!IsRoot(hKey))
        return Keys().Folder(hKey) ? missingKeyError : ERROR_INVALID_HANDLE;
    const auto folder = RunKeyFolder(hKey);
    if (lpSubKey == nullptr || !IsRunKeyPath(lpSubKey) || !folder)
        return missingKeyError;
    if (createFolder) {
        std::error_code error;
        // Only RegCreateKeyA makes the folder, and its errors, such as EACCES, map through
        // ErrorFromErrno.
        std::filesystem::create_directories(*folder, error);
        if (error)
            return ErrorFromErrno(error.value());
    }
    *phkResult = Keys().Add(*folder);
    return ERROR_SUCCESS;
}

// The entry file of a value of an open key.
LONG ValueFile(HKEY hKey, LPCSTR lpValueName, std::filesystem::path& file)
{
    const auto folder = Keys().Folder(hKey);
    if (!folder)
        return ERROR_INVALID_HANDLE;
    // Empty names are refused, and so are names whose file name would be too long.
    if (lpValueName == nullptr || lpValueName[0] == '\0')
        return ERROR_INVALID_PARAMETER;
    const auto fileName = ValueFileName(lpValueName);
    if (!fileName)
        return ERROR_INVALID_PARAMETER;
    file = *folder / *fileName;
    return ERROR_SUCCESS;
}

} // namespace

LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return Guarded(
        [&] { return OpenRunKey(hKey, lpSubKey, phkResult, ERROR_FILE_NOT_FOUND, false); });
}

LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult)
{
    return Guarded(
        [&] { return OpenRunKey(hKey, lpSubKey, phkResult, ERROR_ACCESS_DENIED, true); });
}

LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                    DWORD cbData)
{
    return Guarded([&] {
        std::filesystem::path file;
        if (const LONG error = ValueFile(hKey, lpValueName, file); error != ERROR_SUCCESS)
            return error;
        // These checks come after the handle, so a bad handle reports ERROR_INVALID_HANDLE
        // whatever the other arguments are.
        if (Reserved != 0 || dwType != REG_SZ || (lpData == nullptr && cbData != 0))
            return ERROR_INVALID_PARAMETER;
        std::string_view command(reinterpret_cast<const char*>(lpData), lpData ? cbData : 0);
        // The command stops at the first NUL: the bytes "a b\0x" with cbData 5 give the command a
        // b.
        command = command.substr(0, command.find('\0'));
        const std::string_view name(lpValueName);
        // A command of only blanks splits into no words and is refused, since it would give an
        // entry with an empty Exec.
        if (!platform::xdg::IsValueText(name) || !platform::xdg::IsValueText(command) ||
            platform::xdg::SplitCommandLine(command).empty())
            return ERROR_INVALID_PARAMETER;
        return ErrorFromErrno(platform::xdg::ReplaceFile(file, ValueEntryText(name, command)));
    });
}

LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName)
{
    return Guarded([&] {
        std::filesystem::path file;
        if (const LONG error = ValueFile(hKey, lpValueName, file); error != ERROR_SUCCESS)
            return error;
        // A missing entry gives ENOENT, and so ERROR_FILE_NOT_FOUND.
        return ::unlink(file.c_str()) == 0 ? ERROR_SUCCESS : ErrorFromErrno(errno);
    });
}

LONG RegCloseKey(HKEY hKey)
{
    if (IsRoot(hKey))
        return ERROR_SUCCESS;
    // Closing a handle twice gives ERROR_INVALID_HANDLE the second time, since the first close
    // removes it.
    return Keys().Remove(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
}
