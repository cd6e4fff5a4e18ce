/*
 * Thin helpers over the injected Registry: each opens the key, makes one call on the handle,
 * closes the key again and returns the call's answer.
 */
#include "modRegEdit.h"

#include <algorithm>
#include <vector>

namespace uninstaller {

LONG DeleteValue(platform::Registry& registry, HKEY Hkey, std::string strPath, std::string strValue)
{
    HKEY keyHandle = 0;
    registry.RegOpenKeyA(Hkey, strPath.c_str(), &keyHandle);
    const LONG deleted = registry.RegDeleteValueA(keyHandle, strValue.c_str());
    registry.RegCloseKey(keyHandle);
    return deleted;
}

std::optional<std::string> GetValue(platform::Registry& registry, HKEY Hkey, std::string strPath,
                                    std::string strValue)
{
    HKEY keyHandle = 0;
    if (registry.RegOpenKeyA(Hkey, strPath.c_str(), &keyHandle) != ERROR_SUCCESS)
        return std::nullopt;
    // Asked again with room for the whole value when it outgrew the first guess.
    std::vector<BYTE> data(1024);
    DWORD type = 0;
    LONG read = ERROR_MORE_DATA;
    // At most three reads: a value of 3000 bytes answers ERROR_MORE_DATA with size 3000, the
    // buffer grows to that and the second read fits; still too big after three reads, it counts as
    // unreadable.
    for (int attempt = 0; attempt < 3 && read == ERROR_MORE_DATA; ++attempt) {
        auto size = static_cast<DWORD>(data.size());
        read = registry.RegQueryValueExA(keyHandle, strValue.c_str(), nullptr, &type, data.data(),
                                         &size);
        data.resize(read == ERROR_MORE_DATA ? size : std::min<std::size_t>(size, data.size()));
    }
    registry.RegCloseKey(keyHandle);
    if (read != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    const std::string text(data.begin(), data.end());
    // The text is cut at its first NUL; with none, find gives npos and all of it stays.
    return text.substr(0, text.find('\0'));
}

} // namespace uninstaller
