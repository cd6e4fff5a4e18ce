/*
 * Routes the kernel32-named device calls to one process-wide back end. The pointer installed owns
 * a back end, either the machine's, built on first use, or one handed to InstallDiskBackend. The
 * pointer active is what every call uses; a ScopedDiskBackend points it elsewhere for its
 * lifetime.
 */
#include "Win32Disk.h"

#include "DiskBackend.h"

namespace platform {
namespace {

std::unique_ptr<DiskBackend> installed;
// Null until first use or an install; a scope may point it at a back end it does not own.
DiskBackend* active = nullptr;

} // namespace

DiskBackend& ActiveDiskBackend()
{
    if (active == nullptr) {
        installed = MachineDiskBackend();
        active = installed.get();
    }
    return *active;
}

void InstallDiskBackend(std::unique_ptr<DiskBackend> backend)
{
    installed = std::move(backend);
    active = installed.get();
}

// Each scope restores what was active when it began, so nested scopes must end in reverse order.
ScopedDiskBackend::ScopedDiskBackend(DiskBackend& backend) : previous_(active)
{
    active = &backend;
}

ScopedDiskBackend::~ScopedDiskBackend()
{
    active = previous_;
}

BOOL GetVersionExA(OSVERSIONINFOA* versionInformation)
{
    if (versionInformation == nullptr)
        return FALSE;
    return ActiveDiskBackend().GetVersionExA(*versionInformation);
}

HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode,
                   void* /*securityAttributes*/, DWORD creationDisposition,
                   DWORD /*flagsAndAttributes*/, HANDLE /*templateFile*/)
{
    if (fileName == nullptr)
        return INVALID_HANDLE_VALUE;
    return ActiveDiskBackend().CreateFileA(fileName, desiredAccess, shareMode, creationDisposition);
}

BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, void* inBuffer, DWORD inBufferSize,
                     void* outBuffer, DWORD outBufferSize, DWORD* bytesReturned,
                     void* /*overlapped*/)
{
    DWORD ignored = 0;
    // A null bytesReturned still gets a DWORD to write into, and that count is then dropped.
    return ActiveDiskBackend().DeviceIoControl(device, ioControlCode, inBuffer, inBufferSize,
                                               outBuffer, outBufferSize,
                                               bytesReturned != nullptr ? *bytesReturned : ignored);
}

BOOL CloseHandle(HANDLE object)
{
    return ActiveDiskBackend().CloseHandle(object);
}

} // namespace platform
