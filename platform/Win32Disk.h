#pragma once
// kernel32's device calls with their Windows signatures, backed by the active DiskBackend: the
// operating system's own on Windows, the Linux back end or the simulated driver elsewhere. They
// live in namespace platform so that on Windows they stand beside the system's, not for them.

#include "Win32Types.h"

namespace platform {

BOOL GetVersionExA(OSVERSIONINFOA* versionInformation);
HANDLE CreateFileA(const char* fileName, DWORD desiredAccess, DWORD shareMode,
                   void* securityAttributes, DWORD creationDisposition, DWORD flagsAndAttributes,
                   HANDLE templateFile);
BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, void* inBuffer, DWORD inBufferSize,
                     void* outBuffer, DWORD outBufferSize, DWORD* bytesReturned, void* overlapped);
BOOL CloseHandle(HANDLE object);

} // namespace platform
