#pragma once
// quillaro-nvme-helper's privileged part: finds the position's NVMe controller in sysfs, opens
// its node read-only and sends the query's admin command through the kernel's NVMe
// pass-through.

#include "HelperPrivileges.h"
#include "NvmeHelperProtocol.h"

namespace platform::nvme {

class KernelNvmeDevices final : public NvmeDevices {
public:
    explicit KernelNvmeDevices(const ata::HelperPrivileges& privileges) : privileges_(privileges) {}

    HelperStatus Read(int position, NvmeQuery query, std::span<std::uint8_t> data,
                      std::uint16_t& controllerStatus) override;

private:
    const ata::HelperPrivileges& privileges_;
};

} // namespace platform::nvme
