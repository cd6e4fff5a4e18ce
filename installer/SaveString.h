#pragma once
// savestring, the registry writer of the main window's design: stores a text value under a key,
// creating the key when needed. The main program never calls it; the install step registers
// the autostart value with it.

#include "Registry.h"

#include <string>

// RegCreateKeyA, RegSetValueExA (REG_SZ, the text without a terminating NUL) and RegCloseKey on
// `registry`; each step runs even when the one before failed. Returns the first failure, or
// ERROR_SUCCESS, for callers that want to report it.
LONG savestring(platform::Registry& registry, HKEY Hkey, const std::string& strPath,
                const std::string& strValue, const std::string& strdata);
