#include "LinuxDiskBackend.h"

#include "AtaTopology.h"
#include "DriverKit.h"
#include "PhysicalDrive.h"

#include <cstring>
#include <optional>

namespace platform {
namespace {

// The Windows driver's capability bits: identify of ATA and ATAPI devices, SMART commands.
constexpr DWORD kCapabilities = 0x1 | 0x2 | 0x4;

std::string NoPermissionProblem(const std::filesystem::path& helper)
{
    return "no permission for ATA pass-through: " + helper.string() +
           " lacks CAP_SYS_RAWIO and CAP_DAC_READ_SEARCH (as root: setcap "
           "cap_sys_rawio,cap_dac_read_search+p " +
           helper.string() + ")";
}

} // namespace

LinuxDiskBackend::LinuxDiskBackend() : LinuxDiskBackend("/sys", ata::HelperForProgram())
{
}

LinuxDiskBackend::LinuxDiskBackend(std::filesystem::path sysfsRoot, std::filesystem::path helper,
                                   std::chrono::milliseconds answerBound)
    : sysfsRoot_(std::move(sysfsRoot)), helper_(std::move(helper)), answerBound_(answerBound)
{
}

BOOL LinuxDiskBackend::GetVersionExA(OSVERSIONINFOA& info)
{
    if (info.dwOSVersionInfoSize != sizeof info)
        return FALSE; // as Windows answers a record of the wrong size
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    info.dwPlatformId = VER_PLATFORM_WIN32_NT; // the disk driver's interface, not SMARTVSD
    return TRUE;
}

HANDLE LinuxDiskBackend::CreateFileA(const char* path, DWORD, DWORD, DWORD)
{
    const auto position = PhysicalDrivePosition(path);
    if (!position)
        return INVALID_HANDLE_VALUE;
    const ata::AtaTopology topology(sysfsRoot_);
    notes_.DevicesLeftOut = topology.DevicesBeyondPositions();
    if (topology.ClassAt(*position) == ata::AtaDeviceClass::None)
        return INVALID_HANDLE_VALUE;
    if (const auto node = topology.DeviceNodeAt(*position, "/dev"))
        notes_.DeviceNodes[*position] = node->string();

    std::string problem;
    auto helper = ata::HelperSession::Start(helper_, problem, answerBound_);
    if (!helper) {
        notes_.AccessProblem = problem;
        return INVALID_HANDLE_VALUE;
    }
    while (nextHandle_ == INVALID_HANDLE_VALUE || open_.contains(nextHandle_))
        ++nextHandle_;
    const HANDLE handle = nextHandle_++;
    open_.emplace(handle, OpenDevice{*position, topology.DeviceMap(), std::move(helper)});
    return handle;
}

BOOL LinuxDiskBackend::DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                                       DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                                       DWORD& bytesReturned)
{
    bytesReturned = 0;
    const auto open = open_.find(device);
    if (open == open_.end() || outBuffer == nullptr)
        return FALSE;
    if (ioControlCode == SMART_GET_VERSION)
        return AnswerVersion(open->second, outBuffer, outBufferSize, bytesReturned);
    if (ioControlCode == IOCTL_STORAGE_QUERY_PROPERTY)
        return QueryNvme(open->second, inBuffer, inBufferSize, outBuffer, outBufferSize,
                         bytesReturned);
    return RunCommand(open->second, ioControlCode, inBuffer, inBufferSize, outBuffer, outBufferSize,
                      bytesReturned);
}

BOOL LinuxDiskBackend::CloseHandle(HANDLE handle)
{
    return open_.erase(handle) == 1 ? TRUE : FALSE;
}

BOOL LinuxDiskBackend::AnswerVersion(const OpenDevice& device, void* outBuffer, DWORD outBufferSize,
                                     DWORD& bytesReturned)
{
    if (outBufferSize < sizeof(GETVERSIONINPARAMS))
        return FALSE;
    GETVERSIONINPARAMS version{};
    version.bVersion = 1;
    version.bRevision = 1;
    version.bIDEDeviceMap = device.deviceMap;
    version.fCapabilities = kCapabilities;
    std::memcpy(outBuffer, &version, sizeof version);
    bytesReturned = sizeof version;
    return TRUE;
}

BOOL LinuxDiskBackend::QueryNvme(OpenDevice& /*device*/, const void* /*inBuffer*/,
                                 DWORD /*inBufferSize*/, void* /*outBuffer*/,
                                 DWORD /*outBufferSize*/, DWORD& bytesReturned)
{
    // No NVMe transport yet: every query is answered "not supported", so no position is read
    // as an NVMe drive (the version answer offers S.M.A.R.T. capabilities for each). The ATA
    // helper never carries these queries.
    bytesReturned = 0;
    return FALSE;
}

BOOL LinuxDiskBackend::RunCommand(OpenDevice& device, DWORD ioControlCode, const void* inBuffer,
                                  DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                                  DWORD& bytesReturned)
{
    if (inBuffer == nullptr || inBufferSize < SENDCMDIN_LENGTH)
        return FALSE;
    SENDCMDINPARAMS in{};
    std::memcpy(&in, inBuffer, SENDCMDIN_LENGTH);
    const IDEREGS& r = in.irDriveRegs;
    const auto request = ata::AllowedRequest(
        ioControlCode, {r.bFeaturesReg, r.bSectorCountReg, r.bSectorNumberReg, r.bCylLowReg,
                        r.bCylHighReg, r.bDriveHeadReg, r.bCommandReg});
    if (!request || outBufferSize < ata::OutputRecordLength(*request))
        return FALSE;

    const auto reply = device.helper->Exchange({device.position, *request});
    if (!reply) {
        notes_.AccessProblem = device.helper->TimedOut()
                                   ? "the drive at position " + std::to_string(device.position) +
                                         " did not answer within " +
                                         std::to_string(answerBound_.count()) +
                                         " ms and is read no further; it may be failing"
                                   : "the ATA helper " + helper_.string() + " stopped answering";
        return FALSE;
    }
    if (reply->status == ata::HelperStatus::NoPermission)
        notes_.AccessProblem = NoPermissionProblem(helper_);
    // A refused enable is how a device without S.M.A.R.T. shows as not installed; a read that
    // fails after it is worth telling.
    if (reply->status == ata::HelperStatus::CommandFailed && ata::TransfersSector(*request))
        notes_.AddFailedRead({device.position, std::string(ata::CommandName(*request)),
                              ata::DescribeCompletion(reply->kernelReport)});
    if (reply->status != ata::HelperStatus::Done)
        return FALSE;
    std::memcpy(outBuffer, reply->record.data(), reply->record.size());
    bytesReturned = static_cast<DWORD>(reply->record.size());
    return TRUE;
}

} // namespace platform
