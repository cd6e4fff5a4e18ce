#pragma once
// The system's disk driver as Windows answers a process without administrator rights: every
// disk refused.

#include "DiskBackend.h"

namespace test_support {

class DeniedDisks final : public platform::DiskBackend {
public:
    BOOL GetVersionExA(OSVERSIONINFOA& info) override
    {
        info.dwPlatformId = VER_PLATFORM_WIN32_NT;
        return TRUE;
    }
    HANDLE CreateFileA(const char*, DWORD, DWORD, DWORD) override { return INVALID_HANDLE_VALUE; }
    BOOL DeviceIoControl(HANDLE, DWORD, const void*, DWORD, void*, DWORD, DWORD&) override
    {
        return FALSE;
    }
    BOOL CloseHandle(HANDLE) override { return FALSE; }
    DWORD GetLastError() const override { return ERROR_ACCESS_DENIED; }
};

} // namespace test_support
