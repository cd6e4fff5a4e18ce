#include "WindowsDiskBackend.h"

#include "DriverCallTranslation.h"
#include "RequestAnswers.h"

namespace platform {

namespace {

// Disk drivers take no ATA command but S.M.A.R.T.'s, so CHECK POWER MODE is answered by the
// system's own knowledge of whether the disk spins, which asks the disk nothing and so leaves a
// sleeping one asleep. A system that cannot tell fails the call as a refusing driver would.
BOOL AnswerPowerMode(HANDLE device, void* outBuffer, DWORD outBufferSize, DWORD& bytesReturned)
{
    const DWORD outputLength = disk::RowOf(disk::DiskRequest::PowerMode).outputLength;
    if (outBuffer == nullptr || outBufferSize < outputLength) {
        ::SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return FALSE;
    }
    BOOL spunUp = TRUE; // a system that answers without telling leaves the disk to be read
    if (!::GetDevicePowerState(device, &spunUp))
        return FALSE;
    bytesReturned = disk::WriteSpinStateAnswer(
        spunUp != FALSE, std::span(static_cast<BYTE*>(outBuffer), outputLength));
    return TRUE;
}

} // namespace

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
    bytesReturned = 0;
    const auto call = disk::RequestOfCall(ioControlCode, inBuffer, inBufferSize);
    if (call && call->request == disk::DiskRequest::PowerMode)
        return AnswerPowerMode(device, outBuffer, outBufferSize, bytesReturned);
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
