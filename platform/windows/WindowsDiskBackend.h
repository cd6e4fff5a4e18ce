#pragma once
// Real drives on Windows: every call goes to the operating system as it stands, the disk
// driver's S.M.A.R.T. interface on the NT family and SMARTVSD on the 9x family.

#include "DiskBackend.h"

namespace platform {

class WindowsDiskBackend final : public DiskBackend {
public:
    BOOL GetVersionExA(OSVERSIONINFOA& info) override;
    HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode,
                       DWORD creationDisposition) override;
    BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                         DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                         DWORD& bytesReturned) override;
    BOOL CloseHandle(HANDLE handle) override;
};

} // namespace platform
