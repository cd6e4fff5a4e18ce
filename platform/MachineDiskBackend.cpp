#include "DiskBackend.h"
#include "sim/DriveSetEnvironment.h"

#include <cstring>

namespace platform {
namespace {

// A machine with no disk driver that answers S.M.A.R.T. requests: every device fails to open,
// so every position reads as not installed.
class NoDeviceBackend final : public DiskBackend {
public:
    BOOL GetVersionExA(OSVERSIONINFOA& info) override
    {
        const DWORD size = info.dwOSVersionInfoSize;
        std::memset(&info, 0, sizeof info);
        info.dwOSVersionInfoSize = size;
        info.dwPlatformId = VER_PLATFORM_WIN32_NT;
        return TRUE;
    }
    HANDLE CreateFileA(const char*, DWORD, DWORD, DWORD) override { return INVALID_HANDLE_VALUE; }
    BOOL DeviceIoControl(HANDLE, DWORD, const void*, DWORD, void*, DWORD, DWORD&) override
    {
        return FALSE;
    }
    BOOL CloseHandle(HANDLE) override { return FALSE; }
};

} // namespace

std::unique_ptr<DiskBackend> MachineDiskBackend()
{
    // A drive set named in the environment stands in for the machine's disks.
    if (auto simulated = sim::DriverFromEnvironment())
        return simulated;
    return std::make_unique<NoDeviceBackend>();
}

} // namespace platform
