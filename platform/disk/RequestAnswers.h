#pragma once
// A back end that answers requests rather than driver calls: DeviceIoControl reads the call
// once, through the one translation, and each back end (the Linux helpers, the simulated
// driver, the disk service's client) only answers "this request at this position" its own way,
// filling the driver's output buffer with the helpers below.

#include "DiskBackend.h"
#include "DriverCallTranslation.h"

#include <span>

namespace platform::disk {

class RequestAnsweringBackend : public DiskBackend {
public:
    // Reads the call; a call that is no request goes to AnswerOtherCall, one without room for
    // the request's output fails with ERROR_INSUFFICIENT_BUFFER, and any other to Answer. Each
    // call starts with no error.
    BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                         DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                         DWORD& bytesReturned) override;
    DWORD GetLastError() const override { return lastError_; }

protected:
    // Answers the request into `output`, its row's output length, and tells how many bytes it
    // wrote; FALSE when the device or the drive refuses, with the reason through Fail where
    // there is one.
    virtual BOOL Answer(HANDLE device, const CalledRequest& call, std::span<BYTE> output,
                        DWORD& bytesReturned) = 0;
    // A call that is no request fails with ERROR_INVALID_FUNCTION, unless a back end answers
    // it as a driver would (with the drive's abort, say).
    virtual BOOL AnswerOtherCall(HANDLE device, DWORD ioControlCode, void* outBuffer,
                                 DWORD outBufferSize);

    BOOL Fail(DWORD error)
    {
        lastError_ = error;
        return FALSE;
    }
    void SetLastError(DWORD error) { lastError_ = error; }

private:
    DWORD lastError_ = ERROR_SUCCESS;
};

// The driver's output for an ATA command or an NVMe query that read `data` (the row's data
// length): the status header or the descriptor, then the data; for an NVMe protocol command
// (no data), the command as sent with the driver's success in ReturnStatus. Returns the bytes
// written.
DWORD WriteAnswer(DiskRequest request, std::span<const BYTE> data, std::span<BYTE> output);

// CHECK POWER MODE's answer where the system only tells whether the disk is spun up: active
// (FFh in the sector count) when it is, standby (00h) when not, from a drive that reports ready.
DWORD WriteSpinStateAnswer(bool spunUp, std::span<BYTE> output);

// The version query's answer: the device map, and the S.M.A.R.T. capabilities unless the
// device is one (an NVMe drive's) that takes no ATA commands.
DWORD WriteVersion(BYTE deviceMap, bool smartCommands, std::span<BYTE> output);

} // namespace platform::disk
