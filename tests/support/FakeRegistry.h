#pragma once
// The registry's Run keys held in memory, for tests of the code that changes them: values as the
// test sets them, and roots whose Run key a test makes unchangeable.

#include "InstallationNames.h"
#include "Registry.h"

#include <cstring>
#include <map>
#include <set>
#include <string>

namespace testsupport {

class FakeRegistry final : public platform::Registry {
public:
    // Root key -> its Run key's values, name -> data.
    std::map<HKEY, std::map<std::string, std::string>> RunValues;
    // Roots whose Run key opens but does not change, as for a user who is not an administrator.
    std::set<HKEY> Protected;

    LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) override
    {
        return Open(hKey, lpSubKey, phkResult);
    }

    LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) override
    {
        return Open(hKey, lpSubKey, phkResult);
    }

    LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD, DWORD, const BYTE* lpData,
                        DWORD cbData) override
    {
        const auto root = open_.find(hKey);
        if (root == open_.end())
            return ERROR_INVALID_HANDLE;
        if (Protected.contains(root->second))
            return ERROR_ACCESS_DENIED;
        RunValues[root->second][lpValueName].assign(reinterpret_cast<const char*>(lpData), cbData);
        return ERROR_SUCCESS;
    }

    // Reading is allowed in a protected key too, as in the machine's Run key on Windows.
    LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD, LPDWORD lpType, LPBYTE lpData,
                          LPDWORD lpcbData) override
    {
        const auto root = open_.find(hKey);
        if (root == open_.end())
            return ERROR_INVALID_HANDLE;
        const auto& values = RunValues[root->second];
        const auto value = values.find(lpValueName);
        if (value == values.end())
            return ERROR_FILE_NOT_FOUND;
        if (lpType != nullptr)
            *lpType = REG_SZ;
        const auto size = static_cast<DWORD>(value->second.size() + 1);
        const bool fits = lpData == nullptr || *lpcbData >= size;
        if (lpData != nullptr && fits)
            std::memcpy(lpData, value->second.c_str(), size);
        *lpcbData = size;
        return fits ? ERROR_SUCCESS : ERROR_MORE_DATA;
    }

    LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) override
    {
        const auto root = open_.find(hKey);
        if (root == open_.end())
            return ERROR_INVALID_HANDLE;
        if (Protected.contains(root->second))
            return ERROR_ACCESS_DENIED;
        return RunValues[root->second].erase(lpValueName) == 1 ? ERROR_SUCCESS
                                                               : ERROR_FILE_NOT_FOUND;
    }

    LONG RegCloseKey(HKEY hKey) override
    {
        return open_.erase(hKey) == 1 || IsRoot(hKey) ? ERROR_SUCCESS : ERROR_INVALID_HANDLE;
    }

private:
    static bool IsRoot(HKEY key) { return key == HKEY_LOCAL_MACHINE || key == HKEY_CURRENT_USER; }

    // Only the two roots' Run keys exist.
    LONG Open(HKEY root, LPCSTR subKey, PHKEY key)
    {
        *key = 0;
        if (!IsRoot(root))
            return ERROR_INVALID_HANDLE;
        if (std::string(subKey) != installation::RunKeyPath)
            return ERROR_FILE_NOT_FOUND;
        *key = ++lastHandle_;
        open_.emplace(*key, root);
        return ERROR_SUCCESS;
    }

    std::map<HKEY, HKEY> open_; // opened key -> its root
    HKEY lastHandle_ = 0x100;
};

} // namespace testsupport
