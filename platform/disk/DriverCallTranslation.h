#pragma once
// A request as the driver call that asks for it, and back: the control code and input buffer
// the drive-access code sends and the disk service makes, and the one reading of a call that
// every back end answering calls uses. Pure functions over the request table.

#include "DiskRequest.h"

#include <optional>
#include <vector>

namespace platform::disk {

struct DriverCall {
    DWORD controlCode = 0;
    // The ATA command's record, the NVMe query followed by room for its answer (the query's
    // one buffer, in and out), or the NVMe protocol command; empty for the version query.
    std::vector<BYTE> input;
    DWORD outputLength = 0;
};

// The call that asks for `request`. An ATA command's record names the position in
// bDriveNumber and carries `driveHead` in its Drive/Head register (the 9x family's driver
// wants the slave bit there; the NT family's addresses the disk by its handle).
DriverCall CallFor(DiskRequest request, int driveNumber, BYTE driveHead = DRIVE_HEAD_MASTER);

// How long the storage driver waits for a protocol command's completion.
constexpr DWORD kProtocolCommandTimeoutSeconds = 30;

// An NVMe protocol command's one buffer, in and out: the driver's header, then the submission
// entry with the row's opcode, namespace and command dword 10.
std::vector<BYTE> ProtocolCommandBuffer(DiskRequest request);

struct CalledRequest {
    DiskRequest request = DiskRequest::DriverVersion;
    // An ATA command's bDriveNumber: the position, for a driver whose one device serves them all.
    int driveNumber = 0;

    friend bool operator==(const CalledRequest&, const CalledRequest&) = default;
};

// The request a driver call stands for: the call byte for byte as CallFor writes it, but for the
// Drive/Head register, the drive number (0 to 3) and a command record's buffer size, which may
// be larger; nothing for any other call, a buffer cut short among them.
std::optional<CalledRequest> RequestOfCall(DWORD controlCode, const void* in, DWORD inSize);

} // namespace platform::disk
