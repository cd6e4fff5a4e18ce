#pragma once
// The uninstaller's registry declarations.

#include "Win32Registry.h"

#include <string>

namespace uninstaller {

// Opens the key, deletes the value and closes the key. Results are not examined: a missing
// value, key or right simply leaves things as they are.
void DeleteValue(HKEY Hkey, std::string strPath, std::string strValue);

} // namespace uninstaller
