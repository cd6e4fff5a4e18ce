#pragma once
// The seam between the drive-access code and the machine: the four kernel32 calls it makes,
// as an interface. The free functions of Win32Disk.h forward to the active back end, so the
// drive-access code reads exactly as it would on Windows while tests and the simulated driver
// swap in what stands behind it.

#include "Win32Types.h"

#include <memory>

namespace platform {

class DiskBackend {
public:
    virtual ~DiskBackend() = default;

    virtual BOOL GetVersionExA(OSVERSIONINFOA& info) = 0;
    virtual HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode,
                               DWORD creationDisposition) = 0;
    virtual BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                                 DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                                 DWORD& bytesReturned) = 0;
    virtual BOOL CloseHandle(HANDLE handle) = 0;
};

// The back end the free functions use: the one installed last, else the machine's own.
DiskBackend& ActiveDiskBackend();

// Replaces the active back end for the rest of the run (nullptr returns to the machine's own).
void InstallDiskBackend(std::unique_ptr<DiskBackend> backend);

// Puts a back end in place for one scope, restoring the previous one afterwards. For tests.
class ScopedDiskBackend {
public:
    explicit ScopedDiskBackend(DiskBackend& backend);
    ~ScopedDiskBackend();
    ScopedDiskBackend(const ScopedDiskBackend&) = delete;
    ScopedDiskBackend& operator=(const ScopedDiskBackend&) = delete;

private:
    DiskBackend* previous_;
};

// What the machine itself offers when nothing has been installed.
std::unique_ptr<DiskBackend> MachineDiskBackend();

} // namespace platform
