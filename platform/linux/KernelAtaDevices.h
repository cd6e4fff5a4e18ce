#pragma once
// The helper's privileged part: finds the position's device in sysfs, opens its node
// read-only and sends the request as an SG_IO ATA PASS-THROUGH(16).

#include "HelperPrivileges.h"
#include "HelperProtocol.h"

namespace platform::ata {

class KernelAtaDevices final : public AtaDevices {
public:
    explicit KernelAtaDevices(const HelperPrivileges& privileges) : privileges_(privileges) {}

    HelperStatus Run(int position, AtaRequest request, Sector& sector,
                     ScsiCompletion& kernelReport) override;

private:
    const HelperPrivileges& privileges_;
};

} // namespace platform::ata
