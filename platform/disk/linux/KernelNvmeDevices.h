#pragma once
// quillaro-nvme-helper's privileged part: finds the position's NVMe controller in sysfs, opens
// its node read-only and sends the query's admin command through the kernel's NVMe
// pass-through.

#include "DriveChangeGrant.h"
#include "HelperPrivileges.h"
#include "HelperProtocol.h"

namespace platform::nvme {

class KernelNvmeDevices final : public ata::HelperDevices {
public:
    // `caller`: whom the helper serves, for the requests that change a drive.
    KernelNvmeDevices(const ata::HelperPrivileges& privileges, ata::Caller caller)
        : privileges_(privileges), caller_(std::move(caller))
    {
    }

    // On CommandFailed `report` holds the controller's status (EncodeControllerStatus).
    ata::HelperStatus Run(const disk::RequestAt& request, std::span<std::uint8_t> data,
                          std::vector<std::uint8_t>& report) override;
    // ChangesDrive for root and for the members of the group that may write every namespace's
    // block node.
    disk::Access AccessAt(int position) override;

private:
    const ata::HelperPrivileges& privileges_;
    ata::Caller caller_;
};

} // namespace platform::nvme
