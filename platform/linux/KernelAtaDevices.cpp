#include "KernelAtaDevices.h"

#include "AtaTopology.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <scsi/sg.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::ata {
namespace {

constexpr unsigned kCommandTimeoutMs = 15000;

class UniqueFd {
public:
    explicit UniqueFd(int fd) : fd_(fd) {}
    ~UniqueFd()
    {
        if (fd_ >= 0)
            close(fd_);
    }
    UniqueFd(const UniqueFd&) = delete;
    UniqueFd& operator=(const UniqueFd&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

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
    io.interface_id = 'S';
    io.cmdp = cdb.data();
    io.cmd_len = static_cast<unsigned char>(cdb.size());
    io.sbp = sense.data();
    io.mx_sb_len = static_cast<unsigned char>(sense.size());
    io.timeout = kCommandTimeoutMs;
    if (TransfersSector(request)) {
        io.dxfer_direction = SG_DXFER_FROM_DEV;
        io.dxferp = sector.data();
        io.dxfer_len = static_cast<unsigned>(sector.size());
    } else {
        io.dxfer_direction = SG_DXFER_NONE;
    }
    if (ioctl(fd, SG_IO, &io) != 0)
        return IsPermissionError(errno) ? HelperStatus::NoPermission : HelperStatus::NoDevice;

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
    if (!privileges_.CanPassThrough())
        return HelperStatus::NoPermission;
    // The path comes from the kernel's own description of its devices, never from the caller.
    const auto node = AtaTopology("/sys").DeviceNodeAt(position, "/dev");
    if (!node)
        return HelperStatus::NoDevice;

    // Read-only and non-blocking: opening a disk for writing can spin it up again on close,
    // and a CD drive without a disc must still open.
    int fd = -1;
    {
        const HelperPrivileges::Raised canOpen(privileges_, CAP_DAC_READ_SEARCH);
        fd = open(node->c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOFOLLOW);
    }
    if (fd < 0)
        return IsPermissionError(errno) ? HelperStatus::NoPermission : HelperStatus::NoDevice;
    const UniqueFd device(fd);

    struct stat status {};
    if (fstat(device.Get(), &status) != 0 || !(S_ISBLK(status.st_mode) || S_ISCHR(status.st_mode)))
        return HelperStatus::NoDevice;

    const HelperPrivileges::Raised canPassThrough(privileges_, CAP_SYS_RAWIO);
    return SendPassThrough(device.Get(), request, sector, kernelReport);
}

} // namespace platform::ata
