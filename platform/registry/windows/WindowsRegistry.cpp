// The registry on Windows: the system's own calls, as advapi32 has them.

#include "Registry.h"

namespace platform {

namespace {

// Holds no state and forwards each call unchanged to the system function of the same name, so
// handles and error codes are the system's own.
class WindowsRegistry final : public Registry {
public:
    LONG RegOpenKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) override
    {
        return ::RegOpenKeyA(hKey, lpSubKey, phkResult);
    }

    LONG RegCreateKeyA(HKEY hKey, LPCSTR lpSubKey, PHKEY phkResult) override
    {
        return ::RegCreateKeyA(hKey, lpSubKey, phkResult);
    }

    LONG RegSetValueExA(HKEY hKey, LPCSTR lpValueName, DWORD Reserved, DWORD dwType,
                        const BYTE* lpData, DWORD cbData) override
    {
        return ::RegSetValueExA(hKey, lpValueName, Reserved, dwType, lpData, cbData);
    }

    LONG RegQueryValueExA(HKEY hKey, LPCSTR lpValueName, LPDWORD lpReserved, LPDWORD lpType,
                          LPBYTE lpData, LPDWORD lpcbData) override
    {
        return ::RegQueryValueExA(hKey, lpValueName, lpReserved, lpType, lpData, lpcbData);
    }

    LONG RegDeleteValueA(HKEY hKey, LPCSTR lpValueName) override
    {
        return ::RegDeleteValueA(hKey, lpValueName);
    }

    LONG RegCloseKey(HKEY hKey) override { return ::RegCloseKey(hKey); }
};

} // namespace

std::unique_ptr<Registry> MachineRegistry(const ProgramEnvironment& /*environment*/)
{
    // The environment is not used, because the system registry needs no folders.
    return std::make_unique<WindowsRegistry>();
}

} // namespace platform
