/*
 * Serves one ATA request inside the helper. Run checks that the raw I/O capability is held and
 * resolves the position through sysfs to a disk or packet device node. It opens that node with the
 * directory-search capability raised only for the open, then raises raw I/O for SendPassThrough.
 * SendPassThrough issues SG_IO and turns the completion into Done, or into CommandFailed with a
 * report of what the kernel returned.
 */
#include "KernelAtaDevices.h"

#include "AtaPassThrough.h"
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

bool IsPermissionError(int error)
{
    return error == EACCES || error == EPERM;
}

// The ATA channel's failure lengths must equal a report header plus none up to all of the sense
// buffer, so a report with any amount of sense fits the reply shape the program accepts.
static_assert(disk::ShapeOf(disk::Channel::AtaHelper).shortestFailure ==
                  kKernelReportHeaderLength &&
              disk::ShapeOf(disk::Channel::AtaHelper).longestFailure ==
                  kKernelReportHeaderLength + kMaxSenseLength);

HelperStatus SendPassThrough(int fd, disk::DiskRequest request, std::span<std::uint8_t> data,
                             std::vector<std::uint8_t>& report)
{
    PassThroughCdb cdb = BuildPassThroughCdb(request);
    std::array<unsigned char, kMaxSenseLength> sense{};
    sg_io_hdr_t io{};
    io.interface_id = 'S';
    io.cmdp = cdb.data();
    io.cmd_len = static_cast<unsigned char>(cdb.size());
    io.sbp = sense.data();
    io.mx_sb_len = static_cast<unsigned char>(sense.size());
    io.timeout = static_cast<unsigned>(kDriveCommandTimeout.count());
    // Requests answered with registers move no data; their buffer is filled afterwards from the
    // returned registers.
    const bool transfers = !data.empty() && !disk::AnswersWithRegisters(request);
    if (transfers) {
        io.dxfer_direction = SG_DXFER_FROM_DEV;
        io.dxferp = data.data();
        io.dxfer_len = static_cast<unsigned>(data.size());
    } else {
        io.dxfer_direction = SG_DXFER_NONE;
    }
    // An ioctl error means the command never reached the drive; only permission errors are told
    // apart from a missing device.
    if (ioctl(fd, SG_IO, &io) != 0)
        return IsPermissionError(errno) ? HelperStatus::NoPermission : HelperStatus::NoDevice;

    // sb_len_wr is clamped to the buffer so the sense slice never reaches past it.
    const std::size_t senseWritten = std::min<std::size_t>(io.sb_len_wr, sense.size());
    const ScsiCompletion completion{io.status,
                                    io.host_status,
                                    io.driver_status,
                                    {sense.begin(), sense.begin() + senseWritten},
                                    io.resid};
    // A successful command is Done when it transferred data or has no buffer; a register request
    // is Done only if WriteReturnedRegisters fills the buffer, otherwise it is reported like a
    // failure.
    if (DecodeCompletion(request, completion) == PassThroughResult::Succeeded &&
        (transfers || data.empty() || WriteReturnedRegisters(completion, data)))
        return HelperStatus::Done;
    report = EncodeKernelReport(completion);
    return HelperStatus::CommandFailed;
}

} // namespace

HelperStatus KernelAtaDevices::Run(const disk::RequestAt& request, std::span<std::uint8_t> data,
                                   std::vector<std::uint8_t>& report)
{
    const int position = request.position;
    if (!privileges_.Holds(CAP_SYS_RAWIO))
        return HelperStatus::NoPermission;
    // The path and what must stand there come from the kernel's own description of its
    // devices, never from the caller.
    const DriveTopology topology("/sys");
    const DriveClass deviceClass = topology.ClassAt(position);
    if (deviceClass != DriveClass::Disk && deviceClass != DriveClass::Packet)
        return HelperStatus::NoDevice; // an NVMe drive is the NVMe helper's
    const auto node = topology.DeviceNodeAt(position, "/dev");
    // The node found must also match what sysfs says should stand at that name, or the request is
    // refused as no device.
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
        // errno is taken inside the block, before the capability is lowered at its end, so the
        // value kept is the open's.
        openError = errno;
    }
    if (fd < 0)
        return IsPermissionError(openError) ? HelperStatus::NoPermission : HelperStatus::NoDevice;
    const UniqueFd device(fd);

    // Stays raised for the rest of Run, covering the SG_IO call, and is lowered when Run returns.
    const HelperPrivileges::Raised canPassThrough(privileges_, CAP_SYS_RAWIO);
    return SendPassThrough(device.Get(), request.request, data, report);
}

disk::Access KernelAtaDevices::AccessAt(int position)
{
    return AccessToDriveAt(caller_, "/sys", "/dev", position);
}

} // namespace platform::ata
