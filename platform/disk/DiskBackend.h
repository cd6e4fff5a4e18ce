#pragma once
// The seam between the drive-access code and the machine: the four kernel32 calls a drive read
// makes, and the error code of a failed one, as an interface. main() builds the back end and hands
// it down; the drive-access code makes its calls on the one it is given, by their Windows names, so
// it reads as it would on Windows whatever stands behind: the system itself, the Linux back end or
// the simulated driver.

#include "DriveReadNotes.h"
#include "ProgramEnvironment.h"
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

    // Why the latest of those calls failed, as kernel32's GetLastError tells it; 0 from a back end
    // that keeps no error codes.
    virtual DWORD GetLastError() const { return ERROR_SUCCESS; }

    // What the back end noticed while reading that a drive read cannot tell; nothing for a
    // back end that notices nothing.
    virtual DriveReadNotes Notes() const { return {}; }
};

// The disks of this machine as the environment has them: the simulated driver serving the
// drive set it names, else the system's own.
std::unique_ptr<DiskBackend> MachineDiskBackend(const ProgramEnvironment& environment);

} // namespace platform
