#include "SmartRequests.h"

#include <string>

namespace smart_requests {
namespace {

// Only the 9x driver needs the slave bit; the NT driver addresses the device by number.
BYTE DataCommandDriveHead(platform::DiskBackend& disk, DriveSlot slot)
{
    if (IsNtFamily(disk))
        return DRIVE_HEAD_MASTER;
    return static_cast<BYTE>(DRIVE_HEAD_MASTER | ((slot & 1) != 0 ? DRIVE_HEAD_SLAVE_BIT : 0));
}

SENDCMDINPARAMS Command(DWORD bufferSize, BYTE features, BYTE cylLow, BYTE cylHigh, BYTE driveHead,
                        BYTE command, DriveSlot slot)
{
    SENDCMDINPARAMS in{};
    in.cBufferSize = bufferSize;
    in.irDriveRegs.bFeaturesReg = features;
    in.irDriveRegs.bSectorCountReg = 1;
    in.irDriveRegs.bSectorNumberReg = 1;
    in.irDriveRegs.bCylLowReg = cylLow;
    in.irDriveRegs.bCylHighReg = cylHigh;
    in.irDriveRegs.bDriveHeadReg = driveHead;
    in.irDriveRegs.bCommandReg = command;
    in.bDriveNumber = static_cast<BYTE>(slot);
    return in;
}

} // namespace

DeviceHandle::~DeviceHandle()
{
    if (IsOpen())
        disk_.CloseHandle(handle_);
}

bool IsNtFamily(platform::DiskBackend& disk)
{
    OSVERSIONINFOA info{};
    info.dwOSVersionInfoSize = sizeof info;
    return disk.GetVersionExA(info) != 0 && info.dwPlatformId == VER_PLATFORM_WIN32_NT;
}

HANDLE OpenDrive(platform::DiskBackend& disk, DriveSlot slot)
{
    if (slot < 0 || slot > 3)
        return INVALID_HANDLE_VALUE; // no such position, and the device map has no bit for it
    if (IsNtFamily(disk)) {
        const std::string path = "\\\\.\\PhysicalDrive" + std::to_string(slot);
        return disk.CreateFileA(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                                FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
    }
    // The 9x SMARTVSD driver serves every position; bDriveNumber picks one per command.
    return disk.CreateFileA("\\\\.\\SMARTVSD", 0, 0, CREATE_NEW);
}

bool GetDriverVersion(platform::DiskBackend& disk, HANDLE device, GETVERSIONINPARAMS& version)
{
    version = {};
    DWORD returned = 0;
    return disk.DeviceIoControl(device, SMART_GET_VERSION, nullptr, 0, &version, sizeof version,
                                returned) != 0;
}

bool IsMapBitSet(BYTE map, int bit)
{
    if (bit == 7)
        return false;
    return (map & (1u << bit)) != 0;
}

bool EnableSmart(platform::DiskBackend& disk, HANDLE device, DriveSlot slot)
{
    // The enable command never carries the slave bit, on either family.
    SENDCMDINPARAMS in =
        Command(0, ENABLE_SMART, SMART_CYL_LOW, SMART_CYL_HI, DRIVE_HEAD_MASTER, SMART_CMD, slot);
    std::array<BYTE, SENDCMDOUT_HEADER_LENGTH> out{};
    DWORD returned = 0;
    return disk.DeviceIoControl(device, SMART_SEND_DRIVE_COMMAND, &in, SENDCMDIN_LENGTH, out.data(),
                                SENDCMDOUT_HEADER_LENGTH, returned) != 0;
}

DriveKind PrepareDrive(platform::DiskBackend& disk, HANDLE device,
                       const GETVERSIONINPARAMS& version, DriveSlot slot)
{
    if (!IsMapBitSet(version.bIDEDeviceMap, slot))
        return DriveKind::NotInstalled;
    const DriveKind kind =
        IsMapBitSet(version.bIDEDeviceMap, slot + 4) ? DriveKind::AtapiDrive : DriveKind::IdeDrive;
    // A device that refuses the enable command reads as no device, whatever its map bits say.
    if (!EnableSmart(disk, device, slot))
        return DriveKind::NotInstalled;
    return kind;
}

SENDCMDINPARAMS IdentifyCommand(platform::DiskBackend& disk, BYTE command, DriveSlot slot)
{
    return Command(IDENTIFY_BUFFER_SIZE, 0, 0, 0, DataCommandDriveHead(disk, slot), command, slot);
}

SENDCMDINPARAMS SmartDataCommand(platform::DiskBackend& disk, BYTE subCommand, DriveSlot slot)
{
    return Command(READ_ATTRIBUTE_BUFFER_SIZE, subCommand, SMART_CYL_LOW, SMART_CYL_HI,
                   DataCommandDriveHead(disk, slot), SMART_CMD, slot);
}

bool ReceiveDriveData(platform::DiskBackend& disk, HANDLE device, const SENDCMDINPARAMS& in,
                      OutputRecord& out)
{
    out.fill(0);
    DWORD returned = 0;
    if (disk.DeviceIoControl(device, SMART_RCV_DRIVE_DATA, &in, SENDCMDIN_LENGTH, out.data(),
                             SENDCMDOUT_DATA_LENGTH, returned) != 0)
        return true;
    out.fill(0); // a driver may leave partial data behind a refusal; it must read as empty
    return false;
}

} // namespace smart_requests
