#pragma once
// The helper's privileged part: finds the position's device in sysfs, opens its node
// read-only and sends the request as an SG_IO ATA PASS-THROUGH(16).

#include "DriveChangeGrant.h"
#include "HelperPrivileges.h"
#include "HelperProtocol.h"

namespace platform::ata {

class KernelAtaDevices final : public HelperDevices {
public:
    // `caller`: whom the helper serves, for the requests that change a drive.
    KernelAtaDevices(const HelperPrivileges& privileges, Caller caller)
        : privileges_(privileges), caller_(std::move(caller))
    {
    }

    // On CommandFailed `report` holds what the kernel said (EncodeKernelReport).
    HelperStatus Run(const disk::RequestAt& request, std::span<std::uint8_t> data,
                     std::vector<std::uint8_t>& report) override;
    // ChangesDrive for root and for the members of the group that may write the disk's node.
    disk::Access AccessAt(int position) override;

private:
    const HelperPrivileges& privileges_;
    Caller caller_;
};

} // namespace platform::ata
