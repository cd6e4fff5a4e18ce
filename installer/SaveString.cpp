#include "SaveString.h"

LONG savestring(HKEY Hkey, const std::string& strPath, const std::string& strValue,
                const std::string& strdata)
{
    HKEY keyHandle = 0;
    const LONG created = RegCreateKeyA(Hkey, strPath.c_str(), &keyHandle);
    const LONG written = RegSetValueExA(keyHandle, strValue.c_str(), 0, REG_SZ,
                                        reinterpret_cast<const BYTE*>(strdata.data()),
                                        static_cast<DWORD>(strdata.size()));
    RegCloseKey(keyHandle);
    return created != ERROR_SUCCESS ? created : written;
}
