#include "SmartRequests.h"

#include "DriverCallTranslation.h"

#include <algorithm>
#include <cstring>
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

// Sends the request's call for the slot into `out`, whose size is the call's output length.
bool SendRequest(platform::DiskBackend& disk, HANDLE device, platform::disk::DiskRequest request,
                 DriveSlot slot, BYTE driveHead, std::span<BYTE> out)
{
    const platform::disk::DriverCall call = platform::disk::CallFor(request, slot, driveHead);
    DWORD returned = 0;
    return disk.DeviceIoControl(device, call.controlCode, call.input.data(),
                                static_cast<DWORD>(call.input.size()), out.data(),
                                call.outputLength, returned) != 0;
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
    return SendRequest(disk, device, platform::disk::DiskRequest::DriverVersion, 0,
                       DRIVE_HEAD_MASTER,
                       std::span(reinterpret_cast<BYTE*>(&version), sizeof version));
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
    std::array<BYTE, SENDCMDOUT_HEADER_LENGTH> out{};
    return SendRequest(disk, device, platform::disk::DiskRequest::EnableSmart, slot,
                       DRIVE_HEAD_MASTER, out);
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

bool ReceiveDriveData(platform::DiskBackend& disk, HANDLE device,
                      platform::disk::DiskRequest request, DriveSlot slot, OutputRecord& out)
{
    out.fill(0);
    if (SendRequest(disk, device, request, slot, DataCommandDriveHead(disk, slot), out))
        return true;
    out.fill(0); // a driver may leave partial data behind a refusal; it must read as empty
    return false;
}

std::optional<Sector> ReceiveSector(platform::DiskBackend& disk, HANDLE device,
                                    platform::disk::DiskRequest request, DriveSlot slot)
{
    OutputRecord out;
    if (!ReceiveDriveData(disk, device, request, slot, out))
        return std::nullopt;
    Sector sector;
    std::copy_n(out.begin() + SENDCMDOUT_HEADER_LENGTH, sector.size(), sector.begin());
    return sector;
}

bool SendCommand(platform::DiskBackend& disk, HANDLE device, platform::disk::DiskRequest request,
                 DriveSlot slot)
{
    std::array<BYTE, SENDCMDOUT_HEADER_LENGTH> out{};
    return SendRequest(disk, device, request, slot, DataCommandDriveHead(disk, slot), out);
}

std::optional<IDEREGS> AskRegisters(platform::DiskBackend& disk, HANDLE device,
                                    platform::disk::DiskRequest request, DriveSlot slot)
{
    std::array<BYTE, SENDCMDOUT_HEADER_LENGTH + sizeof(IDEREGS)> out{};
    if (!SendRequest(disk, device, request, slot, DataCommandDriveHead(disk, slot), out))
        return std::nullopt;
    IDEREGS registers;
    std::memcpy(&registers, out.data() + SENDCMDOUT_HEADER_LENGTH, sizeof registers);
    return registers;
}

} // namespace smart_requests
