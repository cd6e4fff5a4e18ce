// quillaro-ata-helper: the privileged part of Quillaro for ATA drives. Started by the program
// with a SOCK_SEQPACKET socket as its standard input, it answers fixed two-byte requests (a
// position 0 to 3 and one of the request table's ATA commands) until the program closes the
// socket. The commands that change a drive (a self-test's start or abort) it sends only for a
// caller who may write the disk's node (DriveChangeGrant.h).

#include "HelperPrivileges.h"
#include "HelperServer.h"
#include "KernelAtaDevices.h"

int main()
{
    using namespace platform::ata;

    const HelperPrivileges privileges =
        HelperPrivileges::Restrict({CAP_SYS_RAWIO, CAP_DAC_READ_SEARCH});
    KernelAtaDevices devices(privileges, Caller::OfThisProcess());
    return ServeProgram("quillaro-ata-helper", [&](std::span<const std::uint8_t> message) {
        return AnswerMessage(platform::disk::Channel::AtaHelper, message, devices);
    });
}
