#include "modRegEdit.h"

namespace uninstaller {

LONG DeleteValue(HKEY Hkey, std::string strPath, std::string strValue)
{
    HKEY keyHandle = 0;
    RegOpenKeyA(Hkey, strPath.c_str(), &keyHandle);
    const LONG deleted = RegDeleteValueA(keyHandle, strValue.c_str());
    RegCloseKey(keyHandle);
    return deleted;
}

} // namespace uninstaller
