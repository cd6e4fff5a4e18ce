/*
 * Answers the program's disk calls through the disk service. CreateFileA maps a physical-drive
 * path to its position, opens one connection and hands out a counter-made handle. DeviceIoControl
 * recognises the driver call from its control code and input, exchanges one request, and copies
 * the reply into the caller's buffer. CloseHandle drops the entry. Failures set lastError_ the way
 * GetLastError would, and where the user should know, add an access problem to the drive's notes.
 */
#include "ServiceDiskBackend.h"

#include "PhysicalDrive.h"

#include <cstring>
#include <string>

namespace platform::diskservice {
namespace {

std::string DriveAt(int position)
{
    return "the drive at position " + std::to_string(position);
}

} // namespace

// Recovers the DiskRequest from the raw call: the version control code, an NVMe property query the
// nvme code recognises, or an ATA command that ata::RequestIn recognises. Anything else yields
// nothing, which DeviceIoControl reports as ERROR_INVALID_FUNCTION.
std::optional<DiskRequest> RequestForCall(DWORD ioControlCode, const void* inBuffer,
                                          DWORD inBufferSize)
{
    if (ioControlCode == SMART_GET_VERSION)
        return DiskRequest::DriverVersion;
    if (ioControlCode == IOCTL_STORAGE_QUERY_PROPERTY) {
        const auto query = nvme::QueryIn(inBuffer, inBufferSize);
        return query ? std::optional(RequestAsking(*query)) : std::nullopt;
    }
    const auto command = ata::RequestIn(ioControlCode, inBuffer, inBufferSize);
    if (!command)
        return std::nullopt;
    return RequestSending(*command);
}

BOOL ServiceDiskBackend::GetVersionExA(OSVERSIONINFOA& info)
{
    // A wrong size field fails. Otherwise only the NT platform id is reported, and every other
    // field is zero.
    if (info.dwOSVersionInfoSize != sizeof info)
        return FALSE;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    info.dwPlatformId = VER_PLATFORM_WIN32_NT; // the service speaks for the NT family's driver
    return TRUE;
}

HANDLE ServiceDiskBackend::CreateFileA(const char* path, DWORD, DWORD, DWORD)
{
    const auto position = PhysicalDrivePosition(path);
    if (!position) {
        lastError_ = ERROR_FILE_NOT_FOUND;
        return INVALID_HANDLE_VALUE;
    }
    // Clears any earlier access problem, so that only this open's problems are reported.
    notes_.NoteAt(*position).AccessProblem.clear();
    auto connection = connect_(lastError_);
    if (!connection) {
        // A service that is not there is no problem of its own; one that is, is. One busy
        // with other programs says so: the drive was not read, nothing is wrong with it.
        if (lastError_ == ERROR_PIPE_BUSY)
            notes_.AddAccessProblem(*position, "the Quillaro disk service is busy with other "
                                               "programs; the drive was not read this time");
        else if (lastError_ != ERROR_FILE_NOT_FOUND)
            notes_.AddAccessProblem(*position,
                                    "cannot connect to the Quillaro disk service (error " +
                                        std::to_string(lastError_) + ")");
        return INVALID_HANDLE_VALUE;
    }
    // The handle is only a key into open_.
    const HANDLE handle = LongToHandle(nextHandle_++);
    open_.emplace(handle, OpenDevice{*position, std::move(connection)});
    lastError_ = ERROR_SUCCESS;
    return handle;
}

BOOL ServiceDiskBackend::Fail(DWORD error)
{
    lastError_ = error;
    return FALSE;
}

std::optional<ServiceReply> ServiceDiskBackend::Exchange(OpenDevice& device, DiskRequest request)
{
    if (!device.connection)
        return std::nullopt;
    const auto message = EncodeRequest({device.position, request});
    const auto answer = device.connection->Exchange(message);
    auto reply = answer ? ParseReply(*answer, request) : std::nullopt;
    // A Refused reply counts as a failure, like no reply at all; Answered and PositionBusy replies
    // go back to the caller.
    if (reply && reply->status != ReplyStatus::Refused)
        return reply;
    std::string problem;
    // A timeout is reported first: the drive may be failing, and nothing more is asked of it.
    if (device.connection->TimedOut())
        problem = DriveAt(device.position) + " did not answer the Quillaro disk service within " +
                  std::to_string(kAnswerBound.count()) +
                  " ms and is read no further; it may be failing";
    else if (reply)
        problem = "the Quillaro disk service refused " + std::string(RequestName(request)) +
                  "; is it of another version?";
    else
        problem = "the Quillaro disk service stopped answering";
    notes_.AddAccessProblem(device.position, std::move(problem));
    // With the connection gone, every later request on this handle fails at once, without another
    // exchange.
    device.connection.reset();
    return std::nullopt;
}

BOOL ServiceDiskBackend::DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                                         DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                                         DWORD& bytesReturned)
{
    // Zeroed first, so every failure path reports no bytes.
    bytesReturned = 0;
    const auto open = open_.find(device);
    if (open == open_.end())
        return Fail(ERROR_INVALID_HANDLE);
    const auto request = RequestForCall(ioControlCode, inBuffer, inBufferSize);
    if (!request)
        return Fail(ERROR_INVALID_FUNCTION);
    // The caller's buffer must hold the whole expected output, since it is copied in full below.
    if (outBuffer == nullptr || outBufferSize < OutputLength(*request))
        return Fail(ERROR_INSUFFICIENT_BUFFER);

    const auto reply = Exchange(open->second, *request);
    // A failed exchange shows as ERROR_BUSY; Exchange has already noted why.
    if (!reply)
        return Fail(ERROR_BUSY);
    if (reply->status == ReplyStatus::PositionBusy) {
        notes_.AddAccessProblem(open->second.position,
                                DriveAt(open->second.position) +
                                    " is still busy in the Quillaro disk service with an earlier "
                                    "request that never came back; it may be failing");
        return Fail(ERROR_BUSY);
    }
    // ParseReply has ensured the output is exactly OutputLength bytes, and the check above makes
    // outBuffer at least that large.
    std::memcpy(outBuffer, reply->output.data(), reply->output.size());
    bytesReturned = reply->bytesReturned;
    // The service's error becomes the last error, ERROR_SUCCESS when the call succeeded.
    lastError_ = reply->error;
    return reply->succeeded ? TRUE : FALSE;
}

BOOL ServiceDiskBackend::CloseHandle(HANDLE handle)
{
    // An unknown handle, or one already closed, fails with ERROR_INVALID_HANDLE.
    if (open_.erase(handle) == 1)
        return TRUE;
    return Fail(ERROR_INVALID_HANDLE);
}

} // namespace platform::diskservice
