#include "modRegEdit.h"

namespace uninstaller {

void DeleteValue(HKEY Hkey, std::string strPath, std::string strValue)
{
    HKEY keyHandle = 0;
    RegOpenKeyA(Hkey, strPath.c_str(), &keyHandle);
    RegDeleteValueA(keyHandle, strValue.c_str());
    RegCloseKey(keyHandle);
}

} // namespace uninstaller
