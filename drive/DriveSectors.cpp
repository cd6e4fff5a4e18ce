/*
 * Reads one drive slot through a DiskBackend. It opens the device, which DeviceHandle closes, and
 * runs the version query. When the driver reports no capabilities, it tries NVMe first. Otherwise
 * it may check the power mode, then PrepareDrive sets the kind, followed by the three ATA sector
 * reads, the optional status query and the self-test log. Everything lands in one DriveSectors.
 * Kind stays NotInstalled until a drive is recognised, and an early failure returns whatever was
 * gathered so far. The power-mode check comes before PrepareDrive so that a drive in standby can
 * be left alone.
 */
#include "DriveSectors.h"

#include "NvmeRequests.h"
#include "SelfTestDecoding.h"
#include "SmartRequests.h"

using namespace smart_requests;

namespace {

using platform::disk::DiskRequest;

std::optional<Sector> IdentifyDrive(platform::DiskBackend& disk, HANDLE device, DriveSlot slot)
{
    return ReceiveSector(disk, device, DiskRequest::Identify, slot);
}

std::optional<Sector> ReadAttributeValues(platform::DiskBackend& disk, HANDLE device,
                                          DriveSlot slot)
{
    return ReceiveSector(disk, device, DiskRequest::ReadSmartData, slot);
}

std::optional<Sector> ReadAttributeThresholds(platform::DiskBackend& disk, HANDLE device,
                                              DriveSlot slot)
{
    return ReceiveSector(disk, device, DiskRequest::ReadThresholds, slot);
}

// A driver without S.M.A.R.T. capabilities may stand for an NVMe drive: one is there when it
// answers the identify query. Nothing else is asked before that answer.
bool ReadNvmeDrive(platform::DiskBackend& disk, HANDLE device, const ReadChoices& choices,
                   DriveSectors& sectors)
{
    // The identify answer alone decides whether this is an NVMe drive.
    sectors.NvmeIdentify = nvme_requests::IdentifyController(disk, device);
    // Kind stays NotInstalled, and the caller goes on to the ATA path with the same handle.
    if (!sectors.NvmeIdentify)
        return false;
    sectors.Kind = DriveKind::NvmeDrive;
    sectors.NvmeHealth = nvme_requests::ReadHealthLog(disk, device);
    // The self-test log is read only when the identify data says the controller keeps one.
    if (choices.ReadSelfTestLog && NvmeSelfTestCapability(*sectors.NvmeIdentify).log)
        sectors.NvmeSelfTests = nvme_requests::ReadSelfTestLog(disk, device);
    return true;
}

// The power mode of an ATA drive on the cable by the device map (not an ATAPI device).
std::optional<BYTE> AskPowerMode(platform::DiskBackend& disk, HANDLE device,
                                 const GETVERSIONINPARAMS& version, DriveSlot slot)
{
    // Bit slot marks a device at this position, and bit slot + 4 marks an ATAPI one. For slot 1,
    // bit 1 must be set and bit 5 clear.
    if (!IsMapBitSet(version.bIDEDeviceMap, slot) || IsMapBitSet(version.bIDEDeviceMap, slot + 4))
        return std::nullopt;
    const auto registers = AskRegisters(disk, device, DiskRequest::PowerMode, slot);
    // The sector count register carries the mode; a refused command gives nothing.
    return registers ? std::optional(registers->bSectorCountReg) : std::nullopt;
}

} // namespace

std::optional<bool> SmartStatusPassed(const IDEREGS& registers)
{
    // Only the two known cylinder-register pairs count; any other pair gives nothing.
    if (registers.bCylLowReg == SMART_CYL_LOW && registers.bCylHighReg == SMART_CYL_HI)
        return true;
    if (registers.bCylLowReg == SMART_FAILING_CYL_LOW &&
        registers.bCylHighReg == SMART_FAILING_CYL_HI)
        return false;
    return std::nullopt;
}

DriveSectors ReadDriveSectors(platform::DiskBackend& disk, DriveSlot slot,
                              const ReadChoices& choices)
{
    DriveSectors sectors;
    const DeviceHandle device(disk, OpenDrive(disk, slot));
    if (!device.IsOpen())
        return sectors;
    GETVERSIONINPARAMS version;
    if (!GetDriverVersion(disk, device.Get(), version))
        return sectors;
    // If the NVMe identify is refused, the read continues down the ATA path.
    if (version.fCapabilities == 0 && ReadNvmeDrive(disk, device.Get(), choices, sectors))
        return sectors;
    if (choices.AskPowerMode)
        sectors.PowerMode = AskPowerMode(disk, device.Get(), version, slot);
    // An empty PowerMode never equals ATA_POWER_STANDBY, so a drive that was not asked, or
    // refused, is still read. Kind is set even though nothing was read.
    if (choices.LeaveStandby && sectors.PowerMode == ATA_POWER_STANDBY) {
        sectors.Kind = DriveKind::IdeDrive;
        sectors.LeftInStandby = true;
        return sectors;
    }
    sectors.Kind = PrepareDrive(disk, device.Get(), version, slot);
    if (sectors.Kind == DriveKind::NotInstalled)
        return sectors;
    // The three reads are not checked: a refused one leaves its sector out.
    sectors.Identify = IdentifyDrive(disk, device.Get(), slot);
    sectors.Values = ReadAttributeValues(disk, device.Get(), slot);
    sectors.Thresholds = ReadAttributeThresholds(disk, device.Get(), slot);
    // SmartStatusAsked is set first, so an empty SmartStatus means a refusal rather than a
    // question never asked.
    if (choices.AskSmartStatus && sectors.Kind == DriveKind::IdeDrive) {
        sectors.SmartStatusAsked = true;
        sectors.SmartStatus = AskRegisters(disk, device.Get(), DiskRequest::SmartStatus, slot);
    }
    // The log's capability is read from the values sector, so without that sector the log is not
    // requested.
    if (choices.ReadSelfTestLog && sectors.Kind == DriveKind::IdeDrive && sectors.Values &&
        AtaSelfTestCapability(*sectors.Values).log)
        sectors.SelfTestLog = ReceiveSector(disk, device.Get(), DiskRequest::ReadSelfTestLog, slot);
    return sectors;
}
