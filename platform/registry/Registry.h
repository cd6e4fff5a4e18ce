#pragma once
// advapi32's registry calls with their Windows signatures and return codes, as an interface
// that main() builds and hands down: the system's own calls on Windows. Linux has no registry;
// the one key the programs use, the Run key of the machine and of the user, is kept there as
// XDG autostart entries (RunKeyRegistry in RunKey.h). Any other key does not exist on Linux.

#include "ProgramEnvironment.h"
#include "Win32Types.h"

#include <memory>

#ifndef _WIN32

using HKEY = DWORD; // key handles are 32-bit, like every handle of the program
using PHKEY = HKEY*;
using LPCSTR = const char*;
using LPDWORD = DWORD*;
using LPBYTE = BYTE*;

constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

constexpr DWORD REG_SZ = 1;

#endif

namespace platform {

class Registry {
public:
    virtual ~Registry() = default;

    // Opens a key below a root key. On failure *phkResult is set to 0.
    virtual LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) = 0;

    // Like RegOpenKeyA, and makes the key when it is missing.
    virtual LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) = 0;

    // Writes a value: cbData bytes of lpData.
    virtual LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                                const BYTE* lpData, DWORD cbData) = 0;

    // Reads a value: its type into *lpType and its data into lpData, which holds *lpcbData
    // bytes (a REG_SZ with its terminating NUL); *lpcbData then holds the data's size. Without
    // lpData only the size is told; when the data does not fit, ERROR_MORE_DATA. lpReserved,
    // lpType and lpData may be null. ERROR_FILE_NOT_FOUND when there is no such value.
    virtual LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                                  LPBYTE lpData, LPDWORD lpcbData) = 0;

    // Removes a value; ERROR_FILE_NOT_FOUND when there is none.
    virtual LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) = 0;

    // Closes an opened key. Closing a root key succeeds and does nothing.
    virtual LONG RegCloseKey(HKEY hKey) = 0;
};

// This machine's registry, with the Run keys' folders on Linux as the environment has them.
std::unique_ptr<Registry> MachineRegistry(const ProgramEnvironment& environment);

} // namespace platform
