#pragma once
// The helper's privileged part: finds the position's device in sysfs, opens its node
// read-only and sends the request as an SG_IO ATA PASS-THROUGH(16).

#include "HelperPrivileges.h"
#include "HelperProtocol.h"

namespace platform::ata {

class KernelAtaDevices final : public HelperDevices {
public:
    explicit KernelAtaDevices(const HelperPrivileges& privileges) : privileges_(privileges) {}

    // On CommandFailed `report` holds what the kernel said (EncodeKernelReport).
    HelperStatus Run(const disk::RequestAt& request, std::span<std::uint8_t> data,
                     std::vector<std::uint8_t>& report) override;

private:
    const HelperPrivileges& privileges_;
};

} // namespace platform::ata
