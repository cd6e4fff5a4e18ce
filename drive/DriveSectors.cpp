#include "DriveSectors.h"

#include "SmartRequests.h"

#include <algorithm>

using namespace smart_requests;

namespace {

std::optional<Sector> ReceiveSector(platform::DiskBackend& disk, HANDLE device,
                                    const SENDCMDINPARAMS& command)
{
    OutputRecord out;
    if (!ReceiveDriveData(disk, device, command, out))
        return std::nullopt;
    Sector sector;
    std::copy_n(out.begin() + SENDCMDOUT_HEADER_LENGTH, sector.size(), sector.begin());
    return sector;
}

std::optional<Sector> IdentifyDrive(platform::DiskBackend& disk, HANDLE device, BYTE command,
                                    DriveSlot slot)
{
    return ReceiveSector(disk, device, IdentifyCommand(disk, command, slot));
}

std::optional<Sector> ReadAttributeValues(platform::DiskBackend& disk, HANDLE device,
                                          DriveSlot slot)
{
    return ReceiveSector(disk, device, SmartDataCommand(disk, READ_ATTRIBUTES, slot));
}

std::optional<Sector> ReadAttributeThresholds(platform::DiskBackend& disk, HANDLE device,
                                              DriveSlot slot)
{
    return ReceiveSector(disk, device, SmartDataCommand(disk, READ_THRESHOLDS, slot));
}

} // namespace

DriveSectors ReadDriveSectors(platform::DiskBackend& disk, DriveSlot slot)
{
    DriveSectors sectors;
    const DeviceHandle device(disk, OpenDrive(disk, slot));
    if (!device.IsOpen())
        return sectors;
    sectors.Kind = PrepareDrive(disk, device.Get(), slot);
    if (sectors.Kind == DriveKind::NotInstalled)
        return sectors;
    // The three reads are not checked: a refused one leaves its sector out.
    sectors.Identify = IdentifyDrive(disk, device.Get(), ID_CMD, slot);
    sectors.Values = ReadAttributeValues(disk, device.Get(), slot);
    sectors.Thresholds = ReadAttributeThresholds(disk, device.Get(), slot);
    return sectors;
}
