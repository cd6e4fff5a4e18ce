/*
 * Runs one ATA request for a drive position inside the helper. Run checks its capability, resolves
 * the position through sysfs to a device node and the identity that node must have, opens it with
 * CAP_DAC_READ_SEARCH raised only for the open, then raises CAP_SYS_RAWIO around SendPassThrough.
 * SendPassThrough fills an SG_IO header from the built CDB, copies status, sense and residual into
 * kernelReport, and turns the completion into a HelperStatus.
 */
#include "KernelAtaDevices.h"

#include "DeviceNode.h"
#include "DriveTopology.h"
#include "UniqueFd.h"

#include <algorithm>
#include <cerrno>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <unistd.h>

namespace platform::ata {
namespace {

// EACCES and EPERM map to NoPermission at both call sites; every other errno maps to NoDevice.
bool IsPermissionError(int error)
{
    return error == EACCES || error == EPERM;
}

HelperStatus SendPassThrough(int fd, AtaRequest request, Sector& sector,
                             ScsiCompletion& kernelReport)
{
    PassThroughCdb cdb = BuildPassThroughCdb(request);
    std::array<unsigned char, kMaxSenseLength> sense{};
    sg_io_hdr_t io{};
    // The sg driver requires 'S' in interface_id.
    io.interface_id = 'S';
    io.cmdp = cdb.data();
    io.cmd_len = static_cast<unsigned char>(cdb.size());
    io.sbp = sense.data();
    io.mx_sb_len = static_cast<unsigned char>(sense.size());
    io.timeout = static_cast<unsigned>(kDriveCommandTimeout.count());
    // Only sector-reading requests give the kernel a buffer; the rest transfer no data.
    if (TransfersSector(request)) {
        io.dxfer_direction = SG_DXFER_FROM_DEV;
        io.dxferp = sector.data();
        io.dxfer_len = static_cast<unsigned>(sector.size());
    } else {
        io.dxfer_direction = SG_DXFER_NONE;
    }
    // The command never reached the drive here, so kernelReport is left as it was.
    if (ioctl(fd, SG_IO, &io) != 0)
        return IsPermissionError(errno) ? HelperStatus::NoPermission : HelperStatus::NoDevice;

    // Clamped so the copy below never reads past the sense buffer.
    const std::size_t senseWritten = std::min<std::size_t>(io.sb_len_wr, sense.size());
    kernelReport = {io.status,
                    io.host_status,
                    io.driver_status,
                    {sense.begin(), sense.begin() + senseWritten},
                    io.resid};
    return DecodeCompletion(request, kernelReport) == PassThroughResult::Succeeded
               ? HelperStatus::Done
               : HelperStatus::CommandFailed;
}

} // namespace

HelperStatus KernelAtaDevices::Run(int position, AtaRequest request, Sector& sector,
                                   ScsiCompletion& kernelReport)
{
    // Checked before sysfs is read, so a helper lacking the capability answers NoPermission
    // without opening anything.
    if (!privileges_.Holds(CAP_SYS_RAWIO))
        return HelperStatus::NoPermission;
    // The path and what must stand there come from the kernel's own description of its
    // devices, never from the caller.
    const DriveTopology topology("/sys");
    const DriveClass deviceClass = topology.ClassAt(position);
    if (deviceClass != DriveClass::Disk && deviceClass != DriveClass::Packet)
        return HelperStatus::NoDevice; // an NVMe drive is the NVMe helper's
    const auto node = topology.DeviceNodeAt(position, "/dev");
    // No node and no expected identity for the node both end as NoDevice.
    const auto expected = node ? ExpectedNodeFor("/sys", node->filename()) : std::nullopt;
    if (!expected)
        return HelperStatus::NoDevice;

    // Read-only: opening a disk for writing can spin it up again on close. Non-blocking: a CD
    // drive without a disc must still open.
    int fd = -1;
    int openError = 0;
    {
        const HelperPrivileges::Raised canOpen(privileges_, CAP_DAC_READ_SEARCH);
        fd = OpenDeviceNode(*node, *expected);
        // Saved inside the scope because the Raised destructor may change errno before the check
        // below.
        openError = errno;
    }
    if (fd < 0)
        return IsPermissionError(openError) ? HelperStatus::NoPermission : HelperStatus::NoDevice;
    // Closes the node when Run returns, after the pass-through.
    const UniqueFd device(fd);

    // Lives until return, so CAP_SYS_RAWIO is raised only while SendPassThrough runs.
    const HelperPrivileges::Raised canPassThrough(privileges_, CAP_SYS_RAWIO);
    return SendPassThrough(device.Get(), request, sector, kernelReport);
}

} // namespace platform::ata
