#include "WindowsDiskBackend.h"

namespace platform {

BOOL WindowsDiskBackend::GetVersionExA(OSVERSIONINFOA& info)
{
    return ::GetVersionExA(&info);
}

HANDLE WindowsDiskBackend::CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode,
                                       DWORD creationDisposition)
{
    return ::CreateFileA(path, desiredAccess, shareMode, nullptr, creationDisposition, 0, nullptr);
}

BOOL WindowsDiskBackend::DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                                         DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                                         DWORD& bytesReturned)
{
    // The system's declaration takes the input as non-const; buffered requests only read it.
    return ::DeviceIoControl(device, ioControlCode, const_cast<void*>(inBuffer), inBufferSize,
                             outBuffer, outBufferSize, &bytesReturned, nullptr);
}

BOOL WindowsDiskBackend::CloseHandle(HANDLE handle)
{
    return ::CloseHandle(handle);
}

DWORD WindowsDiskBackend::GetLastError() const
{
    return ::GetLastError();
}

} // namespace platform
