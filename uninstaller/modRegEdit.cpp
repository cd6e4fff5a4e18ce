#include "modRegEdit.h"

namespace uninstaller {

LONG DeleteValue(platform::Registry& registry, HKEY Hkey, std::string strPath, std::string strValue)
{
    HKEY keyHandle = 0;
    registry.RegOpenKeyA(Hkey, strPath.c_str(), &keyHandle);
    const LONG deleted = registry.RegDeleteValueA(keyHandle, strValue.c_str());
    registry.RegCloseKey(keyHandle);
    return deleted;
}

} // namespace uninstaller
