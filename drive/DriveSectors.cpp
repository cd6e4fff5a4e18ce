#include "DriveSectors.h"

#include "SmartRequests.h"

#include <algorithm>

using namespace smart_requests;

namespace {

std::optional<Sector> ReceiveSector(HANDLE device, const SENDCMDINPARAMS& command)
{
    OutputRecord out;
    if (!ReceiveDriveData(device, command, out))
        return std::nullopt;
    Sector sector;
    std::copy_n(out.begin() + SENDCMDOUT_HEADER_LENGTH, sector.size(), sector.begin());
    return sector;
}

std::optional<Sector> IdentifyDrive(HANDLE device, BYTE command, DriveSlot slot)
{
    return ReceiveSector(device, IdentifyCommand(command, slot));
}

std::optional<Sector> ReadAttributeValues(HANDLE device, DriveSlot slot)
{
    return ReceiveSector(device, SmartDataCommand(READ_ATTRIBUTES, slot));
}

std::optional<Sector> ReadAttributeThresholds(HANDLE device, DriveSlot slot)
{
    return ReceiveSector(device, SmartDataCommand(READ_THRESHOLDS, slot));
}

} // namespace

DriveSectors ReadDriveSectors(DriveSlot slot)
{
    DriveSectors sectors;
    const DeviceHandle device(OpenDrive(slot));
    if (!device.IsOpen())
        return sectors;
    sectors.Kind = PrepareDrive(device.Get(), slot);
    if (sectors.Kind == DriveKind::NotInstalled)
        return sectors;
    // The three reads are not checked: a refused one leaves its sector out.
    sectors.Identify = IdentifyDrive(device.Get(), ID_CMD, slot);
    sectors.Values = ReadAttributeValues(device.Get(), slot);
    sectors.Thresholds = ReadAttributeThresholds(device.Get(), slot);
    return sectors;
}
