// quillaro-nvme-helper: the privileged part of Quillaro for NVMe drives, apart from the ATA
// helper so that neither holds the other's capability. Started by the program with a
// SOCK_SEQPACKET socket as its standard input, it answers fixed two-byte requests (a position
// 0 to 3 and one of the request table's NVMe requests: identify data, health log, self-test
// log, a self-test's start or abort) until the program closes the socket. A start or abort it
// sends only for a caller who may write the drive's namespaces (DriveChangeGrant.h).

#include "HelperPrivileges.h"
#include "HelperServer.h"
#include "KernelNvmeDevices.h"

int main()
{
    using namespace platform;

    const auto privileges = ata::HelperPrivileges::Restrict({CAP_SYS_ADMIN, CAP_DAC_READ_SEARCH});
    nvme::KernelNvmeDevices devices(privileges, ata::Caller::OfThisProcess());
    return ata::ServeProgram("quillaro-nvme-helper", [&](std::span<const std::uint8_t> message) {
        return ata::AnswerMessage(disk::Channel::NvmeHelper, message, devices);
    });
}
