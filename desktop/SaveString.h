#pragma once
// The main window's registry writer: stores a text value under a key, creating the key when
// needed. Nothing in the program calls it; the install step uses it to register autostart.

#include "Win32Registry.h"

#include <string>

// RegCreateKeyA, RegSetValueExA (REG_SZ, the text without a terminating NUL) and RegCloseKey on
// `registry`; each step runs even when the one before failed. Returns the first failure, or
// ERROR_SUCCESS, for callers that want to report it.
LONG savestring(platform::Registry& registry, HKEY Hkey, const std::string& strPath,
                const std::string& strValue, const std::string& strdata);
