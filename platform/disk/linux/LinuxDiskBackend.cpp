/*
 * Answers the program's Windows-style disk calls on Linux by giving each opened drive a helper
 * process. CreateFileA maps a physical drive path to a position, records every position's device
 * node in notes_, and starts the ATA or NVMe helper for it. Answer then sends each request by its
 * family to RunCommand, QueryNvme or a driver version reply, and CloseHandle ends the session by
 * erasing it. Failures are noted per position as access problems or failed reads, next to the
 * error code returned through Fail. An NVMe drive whose helper cannot start or lacks permission is
 * answered from sysfs instead.
 */
#include "LinuxDiskBackend.h"

#include "AtaSense.h"
#include "DriveChangeGrant.h"
#include "DriverKit.h"
#include "InstallationNames.h"
#include "NvmeAdminCommand.h"
#include "NvmeSysfs.h"
#include "PhysicalDrive.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <grp.h>
#include <optional>
#include <sys/stat.h>

namespace platform {
namespace {

// What each helper is for and the capabilities it reads the drives with.
struct HelperAccess {
    const char* purpose;
    const char* capabilityNames;
    // Capability list in setcap's syntax; NoPermissionProblem appends "+p" and the helper's path
    // to give a command root can run.
    const char* setcapList;
};
constexpr HelperAccess kAtaAccess{"ATA pass-through", "CAP_SYS_RAWIO and CAP_DAC_READ_SEARCH",
                                  "cap_sys_rawio,cap_dac_read_search"};
constexpr HelperAccess kNvmeAccess{"NVMe admin commands", "CAP_SYS_ADMIN and CAP_DAC_READ_SEARCH",
                                   "cap_sys_admin,cap_dac_read_search"};

std::string NoPermissionProblem(const HelperAccess& access, const std::filesystem::path& helper)
{
    return std::string("no permission for ") + access.purpose + ": " + helper.string() + " lacks " +
           access.capabilityNames + " (as root: setcap " + access.setcapList + "+p " +
           helper.string() + ")";
}

// The name of the group that owns `node`; nothing when there is no node or the group has none.
std::optional<std::string> GroupNameOf(const std::filesystem::path& node)
{
    struct stat status {};
    // lstat examines a symbolic link itself, so a linked node reports the link's group.
    if (lstat(node.c_str(), &status) != 0)
        return std::nullopt;
    group entry{};
    group* found = nullptr;
    // Storage for the strings getgrgid_r fills in; an entry that does not fit makes it fail, and
    // the group then goes unnamed.
    std::array<char, 4096> names{};
    if (getgrgid_r(status.st_gid, &entry, names.data(), names.size(), &found) != 0 || !found)
        return std::nullopt;
    return std::string(found->gr_name);
}

// Why a helper refused to start or abort a self-test, and who may: root, and the members of
// the group that may write the drive's disk node, named as this system names it.
std::string NoRightToChangeProblem(const std::filesystem::path& sysfsRoot, int position)
{
    // Only the first disk node is named; with none, the message names root alone.
    const auto nodes = ata::DiskNodesAt(sysfsRoot, "/dev", position);
    std::string holders = "root";
    if (!nodes.empty()) {
        const auto group = GroupNameOf(nodes.front());
        // E.g. with group disk owning /dev/sda this adds " or membership of the group disk, which
        // may write /dev/sda".
        holders +=
            " or membership of " +
            (group ? "the group " + *group + ", which may write " : "the group that may write ") +
            nodes.front().string();
    }
    return "no right to change the drive at position " + std::to_string(position) +
           ": starting or aborting a self-test needs " + holders;
}

std::string StoppedAnswering(const std::filesystem::path& helper)
{
    return "the helper " + helper.string() + " stopped answering";
}

} // namespace

// Default wiring: the real sysfs, helpers found beside the executable or in the system folders,
// and the protocol's answer bound.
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
    if (info.dwOSVersionInfoSize != sizeof info)
        return FALSE; // as Windows answers a record of the wrong size
    // Zeroed so no version numbers are reported; only the size and platform id are set.
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    info.dwPlatformId = VER_PLATFORM_WIN32_NT; // the disk driver's interface, not SMARTVSD
    return TRUE;
}

// The access, share and creation arguments are ignored: every drive is opened the same way,
// through its helper.
HANDLE LinuxDiskBackend::CreateFileA(const char* path, DWORD, DWORD, DWORD)
{
    const auto position = PhysicalDrivePosition(path);
    if (!position)
        return INVALID_HANDLE_VALUE;
    const ata::DriveTopology topology(sysfsRoot_);
    // Every open refreshes the notes of all positions from the current sysfs, not only the one
    // opened.
    notes_.DevicesLeftOut = topology.DevicesBeyondPositions();
    notes_.Positions.resize(kPositionCount);
    for (int at = 0; at < kPositionCount; ++at)
        notes_.Positions[static_cast<std::size_t>(at)].DeviceNode =
            topology.DeviceNodeAt(at, "/dev").value_or("").string();
    PositionNote& note = notes_.Positions[static_cast<std::size_t>(*position)];
    // The opened position's notes start over, so problems from an earlier open are not carried
    // into this one.
    note.Shortfall.clear();
    note.SensorCelsius.reset();
    note.AccessProblem.clear();
    const ata::DriveClass deviceClass = topology.ClassAt(*position);
    if (deviceClass == ata::DriveClass::None)
        return INVALID_HANDLE_VALUE;

    const bool nvme = deviceClass == ata::DriveClass::Nvme;
    std::string problem;
    auto helper = ata::HelperSession::Start(
        nvme ? nvmeHelper_ : helper_, nvme ? disk::Channel::NvmeHelper : disk::Channel::AtaHelper,
        problem, answerBound_, (nvme ? kNvmeAccess : kAtaAccess).purpose);
    // A failed start is noted for either kind; only an ATA drive gives up here, while an NVMe
    // drive opens without a helper and is served from sysfs.
    if (!helper)
        notes_.AddAccessProblem(*position, problem);
    if (!helper && !nvme)
        return INVALID_HANDLE_VALUE;
    OpenDevice device{*position, deviceClass, topology.DeviceMap(), std::move(helper), {}, false};
    if (nvme) {
        // The controller's sysfs folder is named after the node's file name, e.g. /dev/nvme0 gives
        // sysfsRoot_/class/nvme/nvme0.
        device.controller =
            sysfsRoot_ / "class/nvme" / std::filesystem::path(note.DeviceNode).filename();
        device.withoutHelper = device.helper == nullptr;
    }
    // Skips INVALID_HANDLE_VALUE and every value still in use, so a handle is never given out
    // twice while open.
    while (nextHandle_ == INVALID_HANDLE_VALUE || open_.contains(nextHandle_))
        ++nextHandle_;
    const HANDLE handle = nextHandle_++;
    open_.emplace(handle, std::move(device));
    return handle;
}

BOOL LinuxDiskBackend::Answer(HANDLE device, const disk::CalledRequest& call,
                              std::span<BYTE> output, DWORD& bytesReturned)
{
    const auto open = open_.find(device);
    // An unknown or already closed handle fails with ERROR_INVALID_HANDLE.
    if (open == open_.end())
        return Fail(ERROR_INVALID_HANDLE);
    OpenDevice& opened = open->second;
    const bool nvme = opened.deviceClass == ata::DriveClass::Nvme;
    switch (disk::RowOf(call.request).family) {
    case disk::Family::Driver:
        // An NVMe drive offers no S.M.A.R.T. commands: the caller asks its storage queries.
        bytesReturned = disk::WriteVersion(opened.deviceMap, !nvme, output);
        return TRUE;
    case disk::Family::Nvme:
        // The ATA helper never carries these queries.
        return nvme ? QueryNvme(opened, call.request, output, bytesReturned)
                    : Fail(ERROR_INVALID_FUNCTION);
    case disk::Family::Ata:
        // Never an ATA command to an NVMe drive.
        return nvme ? Fail(ERROR_INVALID_FUNCTION)
                    : RunCommand(opened, call.request, output, bytesReturned);
    }
    // Reached only for a family value outside the three cases.
    return Fail(ERROR_INVALID_FUNCTION);
}

BOOL LinuxDiskBackend::CloseHandle(HANDLE handle)
{
    // Erasing destroys the helper session, which closes its socket and waits for or parks the
    // helper; an unknown handle gives FALSE.
    return open_.erase(handle) == 1 ? TRUE : FALSE;
}

BOOL LinuxDiskBackend::QueryNvmeSysfs(const OpenDevice& device, disk::DiskRequest request,
                                      std::span<BYTE> output, DWORD& bytesReturned)
{
    // Without a helper only identify can be answered; the health log and every other query fail.
    if (request != disk::DiskRequest::NvmeIdentify)
        return Fail(ERROR_INVALID_FUNCTION);
    const auto identify = nvme::IdentifyFromSysfs(device.controller);
    if (!identify)
        return Fail(ERROR_INVALID_FUNCTION);
    PositionNote& note = notes_.Positions[static_cast<std::size_t>(device.position)];
    // Notes that the health log is missing and takes the temperature from sysfs instead.
    note.Shortfall = "health log needs the NVMe helper";
    note.SensorCelsius = nvme::SensorCelsius(device.controller);
    bytesReturned = disk::WriteAnswer(request, *identify, output);
    return TRUE;
}

std::string LinuxDiskBackend::NoAnswerProblem(const OpenDevice& device,
                                              const std::filesystem::path& helper) const
{
    // Tells a helper that died or answered something malformed apart from one killed after the
    // bound.
    if (!device.helper->TimedOut())
        return StoppedAnswering(helper);
    return "the drive at position " + std::to_string(device.position) + " did not answer within " +
           std::to_string(answerBound_.count()) + " ms and is read no further; it may be failing";
}

BOOL LinuxDiskBackend::QueryNvme(OpenDevice& device, disk::DiskRequest request,
                                 std::span<BYTE> output, DWORD& bytesReturned)
{
    if (device.withoutHelper)
        return QueryNvmeSysfs(device, request, output, bytesReturned);

    const auto reply = device.helper->Exchange({device.position, request});
    if (!reply) {
        // No reply means the helper is gone or was killed; it is reported as busy, and after a
        // timeout every later exchange on this handle fails the same way.
        notes_.AddAccessProblem(device.position, NoAnswerProblem(device, nvmeHelper_));
        return Fail(ERROR_BUSY);
    }
    if (reply->status == ata::HelperStatus::NeedsRights)
        return RefuseChange(device);
    if (reply->status == ata::HelperStatus::NoPermission) {
        notes_.AddAccessProblem(device.position, NoPermissionProblem(kNvmeAccess, nvmeHelper_));
        // A helper without permission switches this handle to sysfs for good, starting with this
        // request.
        device.withoutHelper = true;
        return QueryNvmeSysfs(device, request, output, bytesReturned);
    }
    // A failed admin command is noted with its controller status described; a report that does not
    // parse is described as status 0.
    if (reply->status == ata::HelperStatus::CommandFailed)
        notes_.AddFailedRead({device.position, std::string(disk::RowOf(request).command),
                              nvme::DescribeControllerStatus(
                                  nvme::ParseControllerStatus(reply->report).value_or(0))});
    // Every status but Done still standing here, CommandFailed included, fails the call.
    if (reply->status != ata::HelperStatus::Done)
        return Fail(ERROR_INVALID_FUNCTION);
    bytesReturned = disk::WriteAnswer(request, reply->answer, output);
    return TRUE;
}

BOOL LinuxDiskBackend::RefuseChange(const OpenDevice& device)
{
    notes_.AddAccessProblem(device.position, NoRightToChangeProblem(sysfsRoot_, device.position));
    return Fail(ERROR_ACCESS_DENIED);
}

BOOL LinuxDiskBackend::RunCommand(OpenDevice& device, disk::DiskRequest request,
                                  std::span<BYTE> output, DWORD& bytesReturned)
{
    // An ATA handle always has a helper, since CreateFileA gives no handle when the ATA helper
    // cannot start.
    const auto reply = device.helper->Exchange({device.position, request});
    if (!reply) {
        notes_.AddAccessProblem(device.position, NoAnswerProblem(device, helper_));
        return Fail(ERROR_BUSY);
    }
    if (reply->status == ata::HelperStatus::NeedsRights)
        return RefuseChange(device);
    if (reply->status == ata::HelperStatus::NoPermission)
        notes_.AddAccessProblem(device.position, NoPermissionProblem(kAtaAccess, helper_));
    // A refused enable is how a device without S.M.A.R.T. shows as not installed, and a refused
    // register request (RETURN STATUS on some bridges) is answered by its caller; a read that
    // fails after it is worth telling, and so is a self-test the drive would not start or abort.
    const disk::RequestRow& row = disk::RowOf(request);
    // E.g. a failing read with a non-zero dataLength is noted, while a refused enable with no data
    // is not.
    const bool worthTelling = (row.dataLength != 0 && !disk::AnswersWithRegisters(request)) ||
                              row.access == disk::Access::ChangesDrive;
    if (reply->status == ata::HelperStatus::CommandFailed && worthTelling)
        notes_.AddFailedRead(
            {device.position, std::string(row.command),
             ata::DescribeCompletion(
                 ata::ParseKernelReport(reply->report).value_or(ata::ScsiCompletion{}))});
    if (reply->status != ata::HelperStatus::Done)
        return Fail(ERROR_INVALID_FUNCTION);
    // The reply's bytes go into output unchanged, and their count, bounded by the channel's
    // longest reply, is what the caller gets back.
    std::copy(reply->answer.begin(), reply->answer.end(), output.begin());
    bytesReturned = static_cast<DWORD>(reply->answer.size());
    return TRUE;
}

} // namespace platform
