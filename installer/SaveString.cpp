/*
 * Writes one text value through the given Registry, creating its key first; the key is closed
 * whatever happened, and the creation's error outranks the write's.
 */
#include "SaveString.h"

LONG savestring(platform::Registry& registry, HKEY Hkey, const std::string& strPath,
                const std::string& strValue, const std::string& strdata)
{
    HKEY keyHandle = 0;
    const LONG created = registry.RegCreateKeyA(Hkey, strPath.c_str(), &keyHandle);
    const LONG written = registry.RegSetValueExA(keyHandle, strValue.c_str(), 0, REG_SZ,
                                                 reinterpret_cast<const BYTE*>(strdata.data()),
                                                 static_cast<DWORD>(strdata.size()));
    registry.RegCloseKey(keyHandle);
    return created != ERROR_SUCCESS ? created : written;
}
