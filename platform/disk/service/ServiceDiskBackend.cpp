/*
 * Stands in for the disk driver by forwarding each driver call to the disk service. CreateFileA
 * connects a pipe for each opened position, Answer sends the request over it and turns the reply's
 * status into the call's result and error, and CloseHandle drops the connection. Problems go into
 * the position's notes, which are cleared at each open, so Notes tells of the latest attempt.
 * After a failed exchange the connection is dropped, and later calls on that handle fail with
 * ERROR_BUSY without reaching the service.
 */
#include "ServiceDiskBackend.h"

#include "PhysicalDrive.h"
#include "Product.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace platform::diskservice {
namespace {

std::string DriveAt(int position)
{
    return "the drive at position " + std::to_string(position);
}

} // namespace

BOOL ServiceDiskBackend::GetVersionExA(OSVERSIONINFOA& info)
{
    // The caller must set the size field to the structure's size; anything else fails without
    // touching `info`.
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
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // Cleared first, so a note from an earlier open does not outlive a successful reconnect.
    notes_.NoteAt(*position).AccessProblem.clear();
    DWORD error = ERROR_SUCCESS;
    auto connection = connect_(error);
    // Set either way, so a failed open leaves the connect error for the caller's GetLastError.
    SetLastError(error);
    if (!connection) {
        // A service that is not there is no problem of its own; one that is, is. One busy
        // with other programs says so: the drive was not read, nothing is wrong with it.
        if (error == ERROR_PIPE_BUSY)
            notes_.AddAccessProblem(*position, std::string(kDiskServicePhrase) +
                                                   " is busy with other programs; the drive was "
                                                   "not read this time");
        else if (error != ERROR_FILE_NOT_FOUND)
            notes_.AddAccessProblem(*position, "cannot connect to " +
                                                   std::string(kDiskServicePhrase) + " (error " +
                                                   std::to_string(error) + ")");
        return INVALID_HANDLE_VALUE;
    }
    // Each open gets a fresh number, so a closed handle's number does not come back.
    const HANDLE handle = LongToHandle(nextHandle_++);
    open_.emplace(handle, OpenDevice{*position, std::move(connection)});
    SetLastError(ERROR_SUCCESS);
    return handle;
}

std::optional<ServiceReply> ServiceDiskBackend::Exchange(OpenDevice& device, DiskRequest request)
{
    if (!device.connection)
        return std::nullopt;
    const auto message = disk::EncodeRequest(kChannel, {device.position, request});
    const auto answer = device.connection->Exchange(message);
    auto reply = answer ? ParseReply(*answer, request) : std::nullopt;
    // A Refused reply counts as a failure, like no reply at all, since the service closes the
    // connection after it.
    if (reply && reply->status != ReplyStatus::Refused)
        return reply;
    std::string problem;
    if (device.connection->TimedOut())
        problem = DriveAt(device.position) + " did not answer " + kDiskServicePhrase + " within " +
                  std::to_string(kAnswerBound.count()) +
                  " ms and is read no further; it may be failing";
    else if (reply)
        problem = std::string(kDiskServicePhrase) + " refused " +
                  std::string(disk::RowOf(request).phrase) + "; is it of another version?";
    else
        problem = std::string(kDiskServicePhrase) + " stopped answering";
    notes_.AddAccessProblem(device.position, std::move(problem));
    // Once reset, later exchanges on this handle return nothing at once, so a hung drive is not
    // asked again.
    device.connection.reset();
    return std::nullopt;
}

BOOL ServiceDiskBackend::Answer(HANDLE device, const disk::CalledRequest& call,
                                std::span<BYTE> output, DWORD& bytesReturned)
{
    const auto open = open_.find(device);
    if (open == open_.end())
        return Fail(ERROR_INVALID_HANDLE);
    const auto reply = Exchange(open->second, call.request);
    // Exchange has already noted why.
    if (!reply)
        return Fail(ERROR_BUSY);
    if (reply->status == ReplyStatus::PositionBusy) {
        notes_.AddAccessProblem(open->second.position,
                                DriveAt(open->second.position) + " is still busy in " +
                                    std::string(kDiskServicePhrase) +
                                    " with an earlier "
                                    "request that never came back; it may be failing");
        return Fail(ERROR_BUSY);
    }
    if (reply->status == ReplyStatus::NeedsRights) {
        notes_.AddAccessProblem(open->second.position,
                                std::string(disk::RowOf(call.request).phrase) +
                                    " needs administrator rights");
        return Fail(ERROR_ACCESS_DENIED);
    }
    // A failed call still hands back the driver's output and count as the driver left them, before
    // the error is set.
    std::copy(reply->output.begin(), reply->output.end(), output.begin());
    bytesReturned = reply->bytesReturned;
    return reply->succeeded ? TRUE : Fail(reply->error);
}

BOOL ServiceDiskBackend::CloseHandle(HANDLE handle)
{
    if (open_.erase(handle) == 1)
        return TRUE;
    return Fail(ERROR_INVALID_HANDLE);
}

} // namespace platform::diskservice
