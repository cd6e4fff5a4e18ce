/*
 * Emulates the Windows disk-driver calls the drive-access code makes. CreateFileA maps a
 * PhysicalDrive path to a position, reads the sysfs topology, starts the ATA or NVMe helper and
 * stores an OpenDevice under a fresh handle; DeviceIoControl then routes by control code to
 * AnswerVersion, QueryNvme or RunCommand. Failures return FALSE or INVALID_HANDLE_VALUE, while
 * their reasons go to notes_ as access problems, failed reads and per-position shortfalls. An NVMe
 * drive whose helper cannot start, or lacks permission, still answers its identify query from
 * sysfs.
 */
#include "LinuxDiskBackend.h"

#include "DriverKit.h"
#include "InstallationNames.h"
#include "NvmeHelperProtocol.h"
#include "NvmeQueryAnswers.h"
#include "NvmeSysfs.h"
#include "PhysicalDrive.h"

#include <cstring>
#include <optional>

namespace platform {
namespace {

// The Windows driver's capability bits: identify of ATA and ATAPI devices, SMART commands.
constexpr DWORD kCapabilities = 0x1 | 0x2 | 0x4;

// What each helper is for and the capabilities it reads the drives with.
struct HelperAccess {
    // Also passed to HelperSession::Start when the helper is started.
    const char* purpose;
    // Shown after "lacks" in the permission problem.
    const char* capabilityNames;
    // The list setcap takes, written before "+p".
    const char* setcapList;
};
constexpr HelperAccess kAtaAccess{"ATA pass-through", "CAP_SYS_RAWIO and CAP_DAC_READ_SEARCH",
                                  "cap_sys_rawio,cap_dac_read_search"};
constexpr HelperAccess kNvmeAccess{"NVMe admin commands", "CAP_SYS_ADMIN and CAP_DAC_READ_SEARCH",
                                   "cap_sys_admin,cap_dac_read_search"};

// For the ATA helper: "no permission for ATA pass-through: <helper> lacks CAP_SYS_RAWIO and
// CAP_DAC_READ_SEARCH (as root: setcap cap_sys_rawio,cap_dac_read_search+p <helper>)".
std::string NoPermissionProblem(const HelperAccess& access, const std::filesystem::path& helper)
{
    return std::string("no permission for ") + access.purpose + ": " + helper.string() + " lacks " +
           access.capabilityNames + " (as root: setcap " + access.setcapList + "+p " +
           helper.string() + ")";
}

std::string StoppedAnswering(const std::filesystem::path& helper)
{
    return "the helper " + helper.string() + " stopped answering";
}

} // namespace

LinuxDiskBackend::LinuxDiskBackend()
    : LinuxDiskBackend("/sys", ata::HelperForProgram(), ata::kAnswerBound,
                       ata::HelperForProgram(installation::NvmeHelper))
{
}

LinuxDiskBackend::LinuxDiskBackend(std::filesystem::path sysfsRoot, std::filesystem::path helper,
                                   std::chrono::milliseconds answerBound,
                                   std::filesystem::path nvmeHelper)
    : sysfsRoot_(std::move(sysfsRoot)), helper_(std::move(helper)),
      nvmeHelper_(std::move(nvmeHelper)), answerBound_(answerBound)
{
}

BOOL LinuxDiskBackend::GetVersionExA(OSVERSIONINFOA& info)
{
    // The caller must set dwOSVersionInfoSize to the record's size before calling.
    if (info.dwOSVersionInfoSize != sizeof info)
        return FALSE; // as Windows answers a record of the wrong size
    // Every other field reads as zero; only the size and platform are set again.
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    info.dwPlatformId = VER_PLATFORM_WIN32_NT; // the disk driver's interface, not SMARTVSD
    return TRUE;
}

HANDLE LinuxDiskBackend::CreateFileA(const char* path, DWORD, DWORD, DWORD)
{
    // A path naming no drive fails before sysfs is read.
    const auto position = PhysicalDrivePosition(path);
    if (!position)
        return INVALID_HANDLE_VALUE;
    const ata::DriveTopology topology(sysfsRoot_);
    // Each open refreshes the device node names of every position, not just the one opened.
    notes_.DevicesLeftOut = topology.DevicesBeyondPositions();
    notes_.Positions.resize(kPositionCount);
    for (int at = 0; at < kPositionCount; ++at)
        notes_.Positions[static_cast<std::size_t>(at)].DeviceNode =
            topology.DeviceNodeAt(at, "/dev").value_or("").string();
    // This position's earlier notes are cleared so they describe only the current open.
    PositionNote& note = notes_.Positions[static_cast<std::size_t>(*position)];
    note.Shortfall.clear();
    note.SensorCelsius.reset();
    note.AccessProblem.clear();
    const ata::DriveClass deviceClass = topology.ClassAt(*position);
    // A position with no device fails as Windows does for a missing drive.
    if (deviceClass == ata::DriveClass::None)
        return INVALID_HANDLE_VALUE;

    const bool nvme = deviceClass == ata::DriveClass::Nvme;
    std::string problem;
    auto helper = ata::HelperSession::Start(nvme ? nvmeHelper_ : helper_, problem, answerBound_,
                                            (nvme ? kNvmeAccess : kAtaAccess).purpose);
    // Noted for both classes, but only an ATA drive fails the open; an NVMe drive continues
    // without a helper.
    if (!helper)
        notes_.AddAccessProblem(*position, problem);
    if (!helper && !nvme)
        return INVALID_HANDLE_VALUE;
    OpenDevice device{*position, deviceClass, topology.DeviceMap(), std::move(helper), {}, false};
    if (nvme) {
        // A DeviceNode ending in "nvme0" gives sysfsRoot_/class/nvme/nvme0, where identify data
        // and the sensor are read when there is no helper.
        device.controller =
            sysfsRoot_ / "class/nvme" / std::filesystem::path(note.DeviceNode).filename();
        device.withoutHelper = device.helper == nullptr;
    }
    // Skips INVALID_HANDLE_VALUE and handles still open, so handles stay distinct even after the
    // counter wraps.
    while (nextHandle_ == INVALID_HANDLE_VALUE || open_.contains(nextHandle_))
        ++nextHandle_;
    const HANDLE handle = nextHandle_++;
    open_.emplace(handle, std::move(device));
    return handle;
}

BOOL LinuxDiskBackend::DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                                       DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                                       DWORD& bytesReturned)
{
    // Zeroed first so every failure reports no bytes.
    bytesReturned = 0;
    const auto open = open_.find(device);
    // A null output buffer fails for every control code.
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
    // An unknown or already closed handle gives FALSE; erasing destroys the session, which ends
    // its helper.
    return open_.erase(handle) == 1 ? TRUE : FALSE;
}

BOOL LinuxDiskBackend::AnswerVersion(const OpenDevice& device, void* outBuffer, DWORD outBufferSize,
                                     DWORD& bytesReturned)
{
    // The whole record must fit before anything is written.
    if (outBufferSize < sizeof(GETVERSIONINPARAMS))
        return FALSE;
    GETVERSIONINPARAMS version{};
    version.bVersion = 1;
    version.bRevision = 1;
    version.bIDEDeviceMap = device.deviceMap;
    // An NVMe drive offers no S.M.A.R.T. commands: the caller asks its storage queries instead.
    version.fCapabilities = device.deviceClass == ata::DriveClass::Nvme ? 0 : kCapabilities;
    std::memcpy(outBuffer, &version, sizeof version);
    bytesReturned = sizeof version;
    return TRUE;
}

BOOL LinuxDiskBackend::QueryNvmeSysfs(const OpenDevice& device, const AskedNvmeQuery& asked,
                                      void* outBuffer, DWORD outBufferSize, DWORD& bytesReturned)
{
    // Without the helper only identify can be answered; the health log query fails here.
    if (asked.query != nvme::NvmeQuery::IdentifyController)
        return FALSE;
    const auto identify = nvme::IdentifyFromSysfs(device.controller);
    if (!identify)
        return FALSE;
    PositionNote& note = notes_.Positions[static_cast<std::size_t>(device.position)];
    // The notes tell why the health log is missing and keep the temperature sysfs reports.
    note.Shortfall = "health log needs the NVMe helper";
    note.SensorCelsius = nvme::SensorCelsius(device.controller);
    return AnswerNvmeQuery(asked, *identify, outBuffer, outBufferSize, bytesReturned);
}

std::string LinuxDiskBackend::NoAnswerProblem(const OpenDevice& device,
                                              const std::filesystem::path& helper) const
{
    // Tells a helper that is gone apart from a drive that ran past answerBound_.
    if (!device.helper->TimedOut())
        return StoppedAnswering(helper);
    return "the drive at position " + std::to_string(device.position) + " did not answer within " +
           std::to_string(answerBound_.count()) + " ms and is read no further; it may be failing";
}

BOOL LinuxDiskBackend::QueryNvme(OpenDevice& device, const void* inBuffer, DWORD inBufferSize,
                                 void* outBuffer, DWORD outBufferSize, DWORD& bytesReturned)
{
    const auto asked = ReadNvmeQuery(inBuffer, inBufferSize);
    // The query is checked before QueryBufferLength dereferences it, and the buffer must fit the
    // query's answer.
    if (device.deviceClass != ata::DriveClass::Nvme || !asked ||
        outBufferSize < nvme::QueryBufferLength(asked->query))
        return FALSE; // the ATA helper never carries these queries

    if (device.withoutHelper)
        return QueryNvmeSysfs(device, *asked, outBuffer, outBufferSize, bytesReturned);

    // The reply is read with room for the longest NVMe reply, the identify page plus its status
    // byte.
    const auto sent = device.helper->Send(nvme::EncodeNvmeRequest({device.position, asked->query}),
                                          nvme::kLongestNvmeReply);
    const auto reply = sent ? nvme::ParseNvmeReply(*sent, asked->query) : std::nullopt;
    if (!reply) {
        notes_.AddAccessProblem(device.position, NoAnswerProblem(device, nvmeHelper_));
        return FALSE;
    }
    // From here this handle stays on sysfs, for this query and every later one.
    if (reply->status == ata::HelperStatus::NoPermission) {
        notes_.AddAccessProblem(device.position, NoPermissionProblem(kNvmeAccess, nvmeHelper_));
        device.withoutHelper = true;
        return QueryNvmeSysfs(device, *asked, outBuffer, outBufferSize, bytesReturned);
    }
    // The controller's status is kept for the notes; the call still returns FALSE below.
    if (reply->status == ata::HelperStatus::CommandFailed)
        notes_.AddFailedRead({device.position, std::string(nvme::CommandName(asked->query)),
                              nvme::DescribeControllerStatus(reply->controllerStatus)});
    if (reply->status != ata::HelperStatus::Done)
        return FALSE;
    return AnswerNvmeQuery(*asked, reply->page, outBuffer, outBufferSize, bytesReturned);
}

BOOL LinuxDiskBackend::RunCommand(OpenDevice& device, DWORD ioControlCode, const void* inBuffer,
                                  DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                                  DWORD& bytesReturned)
{
    // Control codes other than the two handled above reach here, and none go to an NVMe drive.
    if (device.deviceClass == ata::DriveClass::Nvme)
        return FALSE; // never an ATA command to an NVMe drive
    const auto request = ata::RequestIn(ioControlCode, inBuffer, inBufferSize);
    // A request the code does not describe, or a buffer too small for its output record, fails
    // before the helper is asked.
    if (!request || outBufferSize < ata::OutputRecordLength(*request))
        return FALSE;

    const auto reply = device.helper->Exchange({device.position, *request});
    if (!reply) {
        notes_.AddAccessProblem(device.position, NoAnswerProblem(device, helper_));
        return FALSE;
    }
    // Only noted; the status is not Done, so the call returns FALSE below.
    if (reply->status == ata::HelperStatus::NoPermission)
        notes_.AddAccessProblem(device.position, NoPermissionProblem(kAtaAccess, helper_));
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
