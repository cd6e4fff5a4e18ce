/*
 * Turns a parsed request into the driver call the service builds itself, and runs it on one drive.
 * AnswerMessage parses the bytes. RunRequest then takes the position through PositionLocks, builds
 * the call with DriverCallFor, opens the drive through the DiskBackend, makes one DeviceIoControl
 * and packs the outcome into a ServiceReply. PositionLocks keeps one busy flag per position under
 * a single mutex, so only one call per drive is with the driver at a time.
 */
#include "DiskServiceAnswers.h"

#include "PhysicalDrive.h"

#include <algorithm>
#include <cstring>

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

// NVMe queries become IOCTL_STORAGE_QUERY_PROPERTY, with the header followed by zeros up to the
// query's full buffer length. The version query has no input. ATA commands become a
// SENDCMDINPARAMS record holding the command's registers, and ask for a sector of buffer only when
// the command transfers one.
DriverCall DriverCallFor(const ServiceRequest& request)
{
    DriverCall call;
    call.device = PhysicalDrivePath(request.position);
    call.outputLength = OutputLength(request.request);
    if (const auto query = NvmeQueryOf(request.request)) {
        // The whole buffer the program itself sends: the query, then room for the data.
        const nvme::QueryHeader header = nvme::QueryHeaderFor(*query);
        call.controlCode = IOCTL_STORAGE_QUERY_PROPERTY;
        call.input.assign(nvme::QueryBufferLength(*query), 0);
        std::copy(header.begin(), header.end(), call.input.begin());
        return call;
    }
    const auto command = AtaCommandOf(request.request);
    if (!command) {
        call.controlCode = SMART_GET_VERSION;
        return call;
    }
    const ata::AtaRegisters registers = ata::RegistersFor(*command);
    SENDCMDINPARAMS in{};
    in.cBufferSize = ata::TransfersSector(*command) ? IDENTIFY_BUFFER_SIZE : 0;
    in.irDriveRegs = {
        registers.features, registers.sectorCount, registers.lbaLow,  registers.lbaMid,
        registers.lbaHigh,  registers.device,      registers.command, 0};
    in.bDriveNumber = static_cast<BYTE>(request.position);
    call.controlCode = ata::ControlCodeFor(*command);
    call.input.resize(SENDCMDIN_LENGTH);
    std::memcpy(call.input.data(), &in, SENDCMDIN_LENGTH);
    return call;
}

PositionLocks::Hold::~Hold()
{
    if (locks_ != nullptr)
        locks_->Release(position_);
}

PositionLocks::Hold PositionLocks::Take(int position)
{
    // The position must index positions_; from RunRequest it comes through ParseRequest, which
    // keeps it below kPositionCount.
    Position& held = positions_[static_cast<std::size_t>(position)];
    std::unique_lock lock(mutex_);
    // This loops because notify_all wakes every waiter and another may take the position first. If
    // a call there began at 0 s and the wait is 15 s, a request arriving at 10 s waits at most 5 s
    // and then gets an empty Hold.
    while (held.busy) {
        // The earlier call's own time, not this request's: a hung call blocks nobody for long.
        if (released_.wait_until(lock, held.since + wait_) == std::cv_status::timeout && held.busy)
            return Hold(nullptr, position);
    }
    held = {true, Clock::now()};
    return Hold(this, position);
}

void PositionLocks::Release(int position)
{
    {
        const std::lock_guard lock(mutex_);
        positions_[static_cast<std::size_t>(position)].busy = false;
    }
    // Every waiter is woken, since waiters may be waiting on different positions.
    released_.notify_all();
}

ServiceReply RunRequest(const ServiceRequest& request, DiskBackend& disks, PositionLocks& locks)
{
    // The hold lasts through CloseHandle and releases when the function returns.
    const auto hold = locks.Take(request.position);
    if (!hold)
        return ReplyOf(ReplyStatus::PositionBusy);

    const DriverCall call = DriverCallFor(request);
    ServiceReply reply = ReplyOf(ReplyStatus::Answered);
    // Zero-filled to the full length, so an Answered reply carries OutputLength bytes even when
    // the open or the call fails.
    reply.output.assign(call.outputLength, 0);
    const HANDLE device = disks.CreateFileA(call.device.c_str(), GENERIC_READ | GENERIC_WRITE,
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
    // The clamp keeps the count within the buffer sent, since ParseReply rejects a larger one.
    reply.bytesReturned = std::min(returned, static_cast<DWORD>(call.outputLength));
    disks.CloseHandle(device);
    return reply;
}

ServiceReply AnswerMessage(std::span<const std::uint8_t> message, DiskBackend& disks,
                           PositionLocks& locks)
{
    const auto request = ParseRequest(message);
    return request ? RunRequest(*request, disks, locks) : Refusal();
}

} // namespace platform::diskservice
