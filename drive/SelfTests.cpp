#include "SelfTests.h"

#include "NvmeRequests.h"
#include "SelfTestDecoding.h"
#include "SmartRequests.h"

using namespace smart_requests;

namespace {

using platform::disk::DiskRequest;

// An NVMe drive tells its capability in its identify data; its progress and results are one
// page, read where the capability says the drive keeps it.
DriveSelfTests NvmeSelfTests(const NvmeIdentifyData& identify,
                             const std::optional<NvmeSelfTestLog>& log)
{
    DriveSelfTests tests;
    tests.nvme = true;
    tests.capability = NvmeSelfTestCapability(identify);
    if (tests.capability.log && log) {
        tests.progress = NvmeSelfTestProgress(*log);
        tests.log = DecodeNvmeSelfTestLog(*log);
    }
    return tests;
}

// An ATA drive tells its capability and progress in SMART READ DATA, its results in a log
// sector.
DriveSelfTests AtaSelfTests(const Sector& smartData, const std::optional<Sector>& logSector)
{
    DriveSelfTests tests;
    tests.capability = AtaSelfTestCapability(smartData);
    tests.progress = AtaSelfTestProgress(smartData);
    if (tests.capability.log && logSector)
        tests.log = DecodeAtaSelfTestLog(*logSector);
    return tests;
}

std::optional<DriveSelfTests> ReadNvmeSelfTests(platform::DiskBackend& disk, HANDLE device)
{
    const auto identify = nvme_requests::IdentifyController(disk, device);
    if (!identify)
        return std::nullopt;
    const bool keepsLog = NvmeSelfTestCapability(*identify).log;
    return NvmeSelfTests(*identify,
                         keepsLog ? nvme_requests::ReadSelfTestLog(disk, device) : std::nullopt);
}

std::optional<DriveSelfTests> ReadAtaSelfTests(platform::DiskBackend& disk, HANDLE device,
                                               const GETVERSIONINPARAMS& version, DriveSlot slot)
{
    if (PrepareDrive(disk, device, version, slot) != DriveKind::IdeDrive)
        return std::nullopt;
    const auto smartData = ReceiveSector(disk, device, DiskRequest::ReadSmartData, slot);
    if (!smartData)
        return std::nullopt;
    const bool keepsLog = AtaSelfTestCapability(*smartData).log;
    return AtaSelfTests(*smartData,
                        keepsLog ? ReceiveSector(disk, device, DiskRequest::ReadSelfTestLog, slot)
                                 : std::nullopt);
}

// As a drive read tells the families apart: a driver without S.M.A.R.T. capabilities that
// answers the identify query stands for an NVMe drive.
std::optional<DriveSelfTests> ReadOpenDevice(platform::DiskBackend& disk, HANDLE device,
                                             DriveSlot slot)
{
    GETVERSIONINPARAMS version;
    if (!GetDriverVersion(disk, device, version))
        return std::nullopt;
    if (version.fCapabilities == 0)
        if (auto tests = ReadNvmeSelfTests(disk, device))
            return tests;
    return ReadAtaSelfTests(disk, device, version, slot);
}

// The request that carries the command to this drive; nothing when the drive cannot run it.
std::optional<DiskRequest> RequestFor(const DriveSelfTests& tests, SelfTestCommand command)
{
    if (!tests.capability.selfTests)
        return std::nullopt;
    switch (command) {
    case SelfTestCommand::Short:
        return tests.nvme ? DiskRequest::NvmeStartShortSelfTest : DiskRequest::StartShortSelfTest;
    case SelfTestCommand::Extended:
        return tests.nvme ? DiskRequest::NvmeStartExtendedSelfTest
                          : DiskRequest::StartExtendedSelfTest;
    case SelfTestCommand::Conveyance:
        if (tests.nvme || !tests.capability.conveyance)
            return std::nullopt;
        return DiskRequest::StartConveyanceSelfTest;
    case SelfTestCommand::Abort:
        return tests.nvme ? DiskRequest::NvmeAbortSelfTest : DiskRequest::AbortSelfTest;
    }
    return std::nullopt;
}

// Why the latest call failed, as the caller is told it.
SelfTestStart Refusal(const platform::DiskBackend& disk)
{
    return disk.GetLastError() == ERROR_ACCESS_DENIED ? SelfTestStart::NeedsRights
                                                      : SelfTestStart::Failed;
}

} // namespace

std::optional<DriveSelfTests> SelfTestsOf(const DriveSectors& sectors)
{
    if (sectors.Kind == DriveKind::NvmeDrive && sectors.NvmeIdentify)
        return NvmeSelfTests(*sectors.NvmeIdentify, sectors.NvmeSelfTests);
    if (sectors.Kind == DriveKind::IdeDrive && sectors.Values)
        return AtaSelfTests(*sectors.Values, sectors.SelfTestLog);
    return std::nullopt;
}

std::optional<DriveSelfTests> ReadSelfTests(platform::DiskBackend& disk, int position)
{
    const DeviceHandle device(disk, OpenDrive(disk, position));
    if (!device.IsOpen())
        return std::nullopt;
    return ReadOpenDevice(disk, device.Get(), position);
}

SelfTestStart StartSelfTest(platform::DiskBackend& disk, int position, SelfTestCommand command)
{
    // The device is opened for reading and writing, as the driver wants for a command that
    // changes the drive.
    const DeviceHandle device(disk, OpenDrive(disk, position));
    if (!device.IsOpen())
        return Refusal(disk);
    const auto tests = ReadOpenDevice(disk, device.Get(), position);
    if (!tests)
        return Refusal(disk);
    const auto request = RequestFor(*tests, command);
    if (!request)
        return SelfTestStart::NotSupported;
    if (tests->progress.running && command != SelfTestCommand::Abort)
        return SelfTestStart::AlreadyRunning;
    const bool sent = tests->nvme ? nvme_requests::SendSelfTestCommand(disk, device.Get(), *request)
                                  : SendCommand(disk, device.Get(), *request, position);
    return sent ? SelfTestStart::Started : Refusal(disk);
}
