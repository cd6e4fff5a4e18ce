#pragma once
// The driver requests a drive read is made of: opening the position's device, the version
// query, the enable command and the three data commands. ReadDrive decodes what they return;
// ReadDriveSectors keeps the raw sectors. Each request goes to the disk back end the read was
// handed, by the kernel32 call's own name.

#include "DiskBackend.h"
#include "DiskRequest.h"
#include "mSMARTCall.h"
#include "mSMARTDef.h"

#include <array>
#include <optional>

namespace smart_requests {

using OutputRecord = std::array<BYTE, SENDCMDOUT_DATA_LENGTH>;

// Closes the device on every way out of a read.
class DeviceHandle {
public:
    DeviceHandle(platform::DiskBackend& disk, HANDLE handle) : disk_(disk), handle_(handle) {}
    ~DeviceHandle();
    DeviceHandle(const DeviceHandle&) = delete;
    DeviceHandle& operator=(const DeviceHandle&) = delete;

    bool IsOpen() const { return handle_ != INVALID_HANDLE_VALUE; }
    HANDLE Get() const { return handle_; }

private:
    platform::DiskBackend& disk_;
    HANDLE handle_;
};

// Asked afresh every time: the answer is never cached between or within reads.
bool IsNtFamily(platform::DiskBackend& disk);

// "\\.\PhysicalDriveN" on the NT family, "\\.\SMARTVSD" on the 9x family; nothing is
// opened for a slot outside 0 to 3.
HANDLE OpenDrive(platform::DiskBackend& disk, DriveSlot slot);

bool GetDriverVersion(platform::DiskBackend& disk, HANDLE device, GETVERSIONINPARAMS& version);

// Bit 7 (the Secondary Slave's ATAPI bit) is never taken as set.
bool IsMapBitSet(BYTE map, int bit);

bool EnableSmart(platform::DiskBackend& disk, HANDLE device, DriveSlot slot);

// The open device's kind after the device-map test of the version answer and the enable
// command; NotInstalled when either fails.
DriveKind PrepareDrive(platform::DiskBackend& disk, HANDLE device,
                       const GETVERSIONINPARAMS& version, DriveSlot slot);

// Sends one of the data commands (IDENTIFY DEVICE, SMART READ DATA, SMART READ ATTRIBUTE
// THRESHOLDS) for the slot; the family decides the drive/head register. The output stays all
// zero when the driver refuses it.
bool ReceiveDriveData(platform::DiskBackend& disk, HANDLE device,
                      platform::disk::DiskRequest request, DriveSlot slot, OutputRecord& out);

// One data sector of a data command (IDENTIFY DEVICE, SMART READ DATA, SMART READ ATTRIBUTE
// THRESHOLDS, SMART READ LOG); nothing when the driver refuses it.
std::optional<Sector> ReceiveSector(platform::DiskBackend& disk, HANDLE device,
                                    platform::disk::DiskRequest request, DriveSlot slot);

// Sends a command without data (a self-test's start or abort) for the slot; false when the
// driver or the drive refuses it, the driver's reason in the back end's GetLastError.
bool SendCommand(platform::DiskBackend& disk, HANDLE device, platform::disk::DiskRequest request,
                 DriveSlot slot);

// Sends a request answered by the drive's output registers (SMART RETURN STATUS, CHECK POWER
// MODE) for the slot; nothing when the driver or the drive refuses it.
std::optional<IDEREGS> AskRegisters(platform::DiskBackend& disk, HANDLE device,
                                    platform::disk::DiskRequest request, DriveSlot slot);

} // namespace smart_requests
