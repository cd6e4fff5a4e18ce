#pragma once
// The system's own disk driver: every call goes to the operating system as it stands, the disk
// driver's S.M.A.R.T. interface on the NT family and SMARTVSD on the 9x family. The disk service
// reads the disks with it, and so does a program that may open them itself (an elevated one).
// One request is answered here instead: CHECK POWER MODE, which disk drivers refuse, comes from
// the system's GetDevicePowerState.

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
    DWORD GetLastError() const override;
};

} // namespace platform
