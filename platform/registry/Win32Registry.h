#pragma once
// advapi32's registry calls with their Windows signatures and return codes. Linux has no
// registry; the one key the program uses, the Run key of the machine and of the user, is
// kept as XDG autostart entries (see RunKey.h). Any other key does not exist here.

#include "Win32Types.h"

using LONG = std::int32_t;
using HKEY = DWORD; // key handles are 32-bit, like every handle of the program
using PHKEY = HKEY*;
using LPCSTR = const char*;

constexpr HKEY HKEY_CURRENT_USER = 0x80000001;
constexpr HKEY HKEY_LOCAL_MACHINE = 0x80000002;

constexpr DWORD REG_SZ = 1;

constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_CANTWRITE = 1013;

// Opens the Run key below HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER. Other paths give
// ERROR_FILE_NOT_FOUND. On failure *phkResult is set to 0.
LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);

// Like RegOpenKeyA, and makes the autostart folder when it is missing. Keys other than the
// Run key cannot be created here: ERROR_ACCESS_DENIED.
LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult);

// Writes a REG_SZ value: cbData bytes of lpData, up to the first NUL if there is one. The
// text is a command line as Run values hold it: words separated by blanks, double quotes
// keeping blanks inside a word. Names and texts that are not UTF-8 or hold control
// characters, empty names and names too long for an entry file give ERROR_INVALID_PARAMETER.
LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType, const BYTE* lpData,
                    DWORD cbData);

// Removes a value; ERROR_FILE_NOT_FOUND when there is none.
LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName);

// Closes an opened key. Closing a root key succeeds and does nothing.
LONG RegCloseKey(HKEY hKey);
