/*
 * Gives callers handles of its own and routes each one to the system's driver or to the disk
 * service. CreateFileA tries the system first and keeps that handle only when the driver answers
 * the version query; otherwise it closes the handle and asks the service. open_ ties each
 * handed-out handle to the back end beneath it, so DeviceIoControl and CloseHandle forward there,
 * and lastError_ copies that back end's error. When the system refused access and no service is
 * running, the failure is reported as access denied and remembered for Notes.
 */
#include "ServiceFallbackBackend.h"

#include "DriverCallTranslation.h"
#include "PhysicalDrive.h"

#include <vector>

namespace platform::diskservice {

bool ServiceFallbackBackend::AnswersVersionQuery(HANDLE device)
{
    // Only whether this call succeeds decides the route; the reply bytes are thrown away.
    const disk::DriverCall call = disk::CallFor(disk::DiskRequest::DriverVersion, 0);
    std::vector<BYTE> output(call.outputLength);
    DWORD returned = 0;
    return system_->DeviceIoControl(device, call.controlCode, nullptr, 0, output.data(),
                                    call.outputLength, returned) != 0;
}

HANDLE ServiceFallbackBackend::Open(DiskBackend& backend, HANDLE handle)
{
    // Any device reached, by either way, clears the global rights note, so Notes reports it only
    // for the latest open.
    neededRights_ = false;
    lastError_ = ERROR_SUCCESS;
    // Numbering from 1 keeps handles from the two back ends apart even when both use the same
    // value; the real handle stays in the Route.
    const HANDLE own = LongToHandle(nextHandle_++);
    open_.emplace(own, Route{&backend, handle});
    return own;
}

HANDLE ServiceFallbackBackend::CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode,
                                           DWORD creationDisposition)
{
    const auto position = PhysicalDrivePosition(path);
    // This position's note is cleared before each attempt, so it describes only the latest open.
    if (position)
        neededRightsAt_.reset(static_cast<std::size_t>(*position));
    const HANDLE direct = system_->CreateFileA(path, desiredAccess, shareMode, creationDisposition);
    // The system's error is read right after its failed open, before any call to the service.
    const bool denied =
        direct == INVALID_HANDLE_VALUE && system_->GetLastError() == ERROR_ACCESS_DENIED;
    if (direct != INVALID_HANDLE_VALUE) {
        // A device that opens but whose driver does not answer is closed and left to the service.
        if (AnswersVersionQuery(direct))
            return Open(*system_, direct);
        system_->CloseHandle(direct);
    }
    const HANDLE serviced =
        service_->CreateFileA(path, desiredAccess, shareMode, creationDisposition);
    if (serviced != INVALID_HANDLE_VALUE)
        return Open(*service_, serviced);
    lastError_ = service_->GetLastError();
    // Only when the system said access denied and the service is absent (ERROR_FILE_NOT_FOUND from
    // connecting) does this become access denied with a rights note; any other service error
    // passes through unchanged.
    if (denied && lastError_ == ERROR_FILE_NOT_FOUND) {
        neededRights_ = true; // and no service to ask
        if (position)
            neededRightsAt_.set(static_cast<std::size_t>(*position));
        lastError_ = ERROR_ACCESS_DENIED;
    }
    return INVALID_HANDLE_VALUE;
}

const ServiceFallbackBackend::Route* ServiceFallbackBackend::Find(HANDLE handle)
{
    const auto found = open_.find(handle);
    if (found != open_.end())
        return &found->second;
    // An unknown or already closed handle fails here without reaching either back end.
    lastError_ = ERROR_INVALID_HANDLE;
    return nullptr;
}

BOOL ServiceFallbackBackend::DeviceIoControl(HANDLE device, DWORD ioControlCode,
                                             const void* inBuffer, DWORD inBufferSize,
                                             void* outBuffer, DWORD outBufferSize,
                                             DWORD& bytesReturned)
{
    bytesReturned = 0;
    const Route* route = Find(device);
    if (route == nullptr)
        return FALSE;
    const BOOL result =
        route->backend->DeviceIoControl(route->handle, ioControlCode, inBuffer, inBufferSize,
                                        outBuffer, outBufferSize, bytesReturned);
    // lastError_ is reset on success, so a stale error from an earlier call never shows.
    lastError_ = result != 0 ? ERROR_SUCCESS : route->backend->GetLastError();
    return result;
}

BOOL ServiceFallbackBackend::CloseHandle(HANDLE handle)
{
    const Route* route = Find(handle);
    if (route == nullptr)
        return FALSE;
    const BOOL result = route->backend->CloseHandle(route->handle);
    // The route is removed even when the underlying close failed, so the handle cannot be used
    // again.
    open_.erase(handle);
    return result;
}

DriveReadNotes ServiceFallbackBackend::Notes() const
{
    // The service's notes are the base; only the access problems are overwritten, the global one
    // first and then each marked position.
    DriveReadNotes notes = service_->Notes();
    if (neededRights_)
        notes.AccessProblem = kNeedsRightsProblem;
    for (int position = 0; position < kPositionCount; ++position) {
        if (neededRightsAt_.test(static_cast<std::size_t>(position)))
            notes.NoteAt(position).AccessProblem = kNeedsRightsProblem;
    }
    return notes;
}

} // namespace platform::diskservice
