#pragma once
// modRegEdit, the uninstaller's registry module: removing the autostart value.

#include "Win32Registry.h"

#include <string>

namespace uninstaller {

// Opens the key, deletes the value and closes the key, on `registry`; a missing value, key or
// right leaves things as they are. Returns what RegDeleteValueA answered, so the caller can
// tell a value that is gone from one that stayed.
LONG DeleteValue(platform::Registry& registry, HKEY Hkey, std::string strPath,
                 std::string strValue);

} // namespace uninstaller
