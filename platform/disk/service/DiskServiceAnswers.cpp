/*
 * Turns a client's message into at most one driver call and its reply. AnswerMessage sorts each
 * message into a runnable request, a request the grant withholds, or a refusal. RunRequest takes
 * the position's lock, opens the drive, makes the call the program itself would make, and closes
 * the drive again. PositionLocks is shared by all clients: a mutex and condition variable guard
 * one call per position, and Hold's destructor frees the position through Release.
 */
#include "DiskServiceAnswers.h"

#include "DriverCallTranslation.h"
#include "PhysicalDrive.h"

#include <algorithm>
#include <string>

namespace platform::diskservice {
namespace {

ServiceReply ReplyOf(ReplyStatus status)
{
    ServiceReply reply;
    reply.status = status;
    return reply;
}

} // namespace

ServiceReply Refusal()
{
    return ReplyOf(ReplyStatus::Refused);
}

PositionLocks::Hold::~Hold()
{
    if (locks_ != nullptr)
        locks_->Release(position_);
}

PositionLocks::Hold PositionLocks::Take(int position)
{
    Position& held = positions_[static_cast<std::size_t>(position)];
    std::unique_lock lock(mutex_);
    while (held.busy) {
        // The earlier call's own time, not this request's: a hung call blocks nobody for long.
        if (released_.wait_until(lock, held.since + wait_) == std::cv_status::timeout && held.busy)
            return Hold(nullptr, position);
    }
    // `since` is what later waiters measure from. Example: with a 15000 ms wait and a call taken
    // at t=0, a request arriving at t=10 s waits at most 5 s.
    held = {true, Clock::now()};
    return Hold(this, position);
}

void PositionLocks::Release(int position)
{
    {
        const std::lock_guard lock(mutex_);
        positions_[static_cast<std::size_t>(position)].busy = false;
    }
    // Notifies after unlocking and wakes all waiters, since they may be waiting on different
    // positions.
    released_.notify_all();
}

ServiceReply RunRequest(const RequestAt& request, DiskBackend& disks, PositionLocks& locks)
{
    const auto hold = locks.Take(request.position);
    if (!hold)
        return ReplyOf(ReplyStatus::PositionBusy);

    // The position's disk and no other, and the call the program itself would make.
    const std::string path = PhysicalDrivePath(request.position);
    const disk::DriverCall call = disk::CallFor(request.request, request.position);
    ServiceReply reply = ReplyOf(ReplyStatus::Answered);
    // The buffer is zeroed at the request's full output length, so the reply carries that length
    // whether or not the call succeeds.
    reply.output.assign(call.outputLength, 0);
    const HANDLE device = disks.CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                            FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    if (device == INVALID_HANDLE_VALUE) {
        reply.error = disks.GetLastError();
        return reply;
    }
    DWORD returned = 0;
    reply.succeeded =
        disks.DeviceIoControl(device, call.controlCode,
                              call.input.empty() ? nullptr : call.input.data(),
                              static_cast<DWORD>(call.input.size()), reply.output.data(),
                              static_cast<DWORD>(reply.output.size()), returned) != 0;
    // Read before CloseHandle, which sets its own.
    reply.error = reply.succeeded ? ERROR_SUCCESS : disks.GetLastError();
    // Clamped to the buffer, so the reply never claims more bytes than it holds.
    reply.bytesReturned = std::min(returned, call.outputLength);
    disks.CloseHandle(device);
    return reply;
}

ServiceReply NeedsRights()
{
    return ReplyOf(ReplyStatus::NeedsRights);
}

ServiceReply AnswerMessage(std::span<const std::uint8_t> message, disk::Access granted,
                           DiskBackend& disks, PositionLocks& locks)
{
    if (const auto request = disk::ParseRequest(kChannel, message, granted))
        return RunRequest(*request, disks, locks);
    // A request of the table that the grant alone kept out.
    if (disk::ParseRequest(kChannel, message, disk::Access::ChangesDrive))
        return NeedsRights();
    return Refusal();
}

} // namespace platform::diskservice
