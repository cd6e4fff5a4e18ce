#pragma once
// modRegEdit, the uninstaller's registry module: reading and removing the autostart value.

#include "Registry.h"

#include <optional>
#include <string>

namespace uninstaller {

// Opens the key, deletes the value and closes the key, on `registry`; a missing value, key or
// right leaves things as they are. Returns what RegDeleteValueA answered, so the caller can
// tell a value that is gone from one that stayed.
LONG DeleteValue(platform::Registry& registry, HKEY Hkey, std::string strPath,
                 std::string strValue);

// Opens the key, reads the text value and closes the key, on `registry`: the text up to its
// first NUL, or nothing when the key or the value is missing, cannot be read or holds no text.
std::optional<std::string> GetValue(platform::Registry& registry, HKEY Hkey, std::string strPath,
                                    std::string strValue);

} // namespace uninstaller
