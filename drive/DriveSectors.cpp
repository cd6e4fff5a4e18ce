#include "DriveSectors.h"

#include "SmartRequests.h"

#include <algorithm>

using namespace smart_requests;

namespace {

std::optional<DriveSector> ReceiveSector(HANDLE device, const SENDCMDINPARAMS& command)
{
    OutputRecord out;
    if (!ReceiveDriveData(device, command, out))
        return std::nullopt;
    DriveSector sector;
    std::copy_n(out.begin() + SENDCMDOUT_HEADER_LENGTH, sector.size(), sector.begin());
    return sector;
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
    sectors.Identify = ReceiveSector(device.Get(), IdentifyCommand(ID_CMD, slot));
    sectors.Values = ReceiveSector(device.Get(), SmartDataCommand(READ_ATTRIBUTES, slot));
    sectors.Thresholds = ReceiveSector(device.Get(), SmartDataCommand(READ_THRESHOLDS, slot));
    return sectors;
}
