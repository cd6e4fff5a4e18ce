#pragma once
// quillaro-nvme-helper's privileged part: finds the position's NVMe controller in sysfs, opens
// its node read-only and sends the query's admin command through the kernel's NVMe
// pass-through.

#include "HelperPrivileges.h"
#include "HelperProtocol.h"

namespace platform::nvme {

class KernelNvmeDevices final : public ata::HelperDevices {
public:
    explicit KernelNvmeDevices(const ata::HelperPrivileges& privileges) : privileges_(privileges) {}

    // On CommandFailed `report` holds the controller's status (EncodeControllerStatus).
    ata::HelperStatus Run(const disk::RequestAt& request, std::span<std::uint8_t> data,
                          std::vector<std::uint8_t>& report) override;

private:
    const ata::HelperPrivileges& privileges_;
};

} // namespace platform::nvme
