/*
 * Serves one NVMe admin request inside the helper, along the same path as the ATA one. It checks
 * CAP_SYS_ADMIN and accepts only a position that sysfs classes as NVMe whose expected node is a
 * character device. It opens that node with CAP_DAC_READ_SEARCH raised and sends the built admin
 * command with CAP_SYS_ADMIN raised. A positive ioctl result becomes CommandFailed with that
 * status encoded as the report.
 */
#include "KernelNvmeDevices.h"

#include "DeviceNode.h"
#include "DriveTopology.h"
#include "NvmeAdminCommand.h"
#include "UniqueFd.h"

#include <cerrno>
#include <sys/ioctl.h>

namespace platform::nvme {
namespace {

bool IsPermissionError(int error)
{
    return error == EACCES || error == EPERM;
}

} // namespace

using ata::HelperStatus;

ata::HelperStatus KernelNvmeDevices::Run(const disk::RequestAt& request,
                                         std::span<std::uint8_t> data,
                                         std::vector<std::uint8_t>& report)
{
    const int position = request.position;
    if (!privileges_.Holds(CAP_SYS_ADMIN))
        return HelperStatus::NoPermission;
    // The path and what must stand there come from the kernel's own description of its
    // devices, never from the caller: a controller's character node, nothing else.
    const ata::DriveTopology topology("/sys");
    if (topology.ClassAt(position) != ata::DriveClass::Nvme)
        return HelperStatus::NoDevice;
    const auto node = topology.DeviceNodeAt(position, "/dev");
    const auto expected = node ? ata::ExpectedNodeFor("/sys", node->filename()) : std::nullopt;
    // A block node is refused even when it matches: only the controller's character node is
    // opened.
    if (!expected || expected->block)
        return HelperStatus::NoDevice;

    int fd = -1;
    int openError = 0;
    {
        const ata::HelperPrivileges::Raised canOpen(privileges_, CAP_DAC_READ_SEARCH);
        fd = ata::OpenDeviceNode(*node, *expected);
        openError = errno;
    }
    if (fd < 0)
        return IsPermissionError(openError) ? HelperStatus::NoPermission : HelperStatus::NoDevice;
    const UniqueFd device(fd);

    nvme_admin_cmd command = BuildAdminCommand(request.request, data);
    int result = 0;
    int sendError = 0;
    {
        const ata::HelperPrivileges::Raised canSend(privileges_, CAP_SYS_ADMIN);
        result = ioctl(device.Get(), NVME_IOCTL_ADMIN_CMD, &command);
        // errno is taken before the capability is lowered, so it is the ioctl's own.
        sendError = errno;
    }
    if (result < 0)
        return IsPermissionError(sendError) ? HelperStatus::NoPermission : HelperStatus::NoDevice;
    // A positive result is the status the controller completed the command with; it is narrowed to
    // 16 bits for the report.
    if (result > 0) {
        report = EncodeControllerStatus(static_cast<std::uint16_t>(result));
        return HelperStatus::CommandFailed;
    }
    return HelperStatus::Done;
}

disk::Access KernelNvmeDevices::AccessAt(int position)
{
    return ata::AccessToDriveAt(caller_, "/sys", "/dev", position);
}

} // namespace platform::nvme
