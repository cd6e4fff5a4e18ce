#pragma once
// The system's own disk driver: every call goes to the operating system as it stands, the disk
// driver's S.M.A.R.T. interface on the NT family and SMARTVSD on the 9x family. The disk service
// reads the disks with it, and so does a program that may open them itself (an elevated one).
// One request is answered here instead: CHECK POWER MODE, which disk drivers refuse, comes from
// the system's GetDevicePowerState. The self-test log reads and a self-test's start or abort go
// through as every other call (SMART_RCV_DRIVE_DATA, SMART_SEND_DRIVE_COMMAND, the storage
// driver's IOCTL_STORAGE_QUERY_PROPERTY and IOCTL_STORAGE_PROTOCOL_COMMAND); the starts' control
// codes ask for read and write access, so the system takes them only on a disk opened with
// GENERIC_READ | GENERIC_WRITE, as the drive-access code and the disk service open it.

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
