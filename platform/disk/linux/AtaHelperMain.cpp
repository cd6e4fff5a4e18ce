// quillaro-ata-helper: the privileged part of Quillaro for ATA drives. Started by the program
// with a SOCK_SEQPACKET socket as its standard input, it answers fixed two-byte requests (a
// position 0 to 3 and one of four read-only ATA commands) until the program closes the socket.

#include "HelperPrivileges.h"
#include "HelperServer.h"
#include "KernelAtaDevices.h"

int main()
{
    using namespace platform::ata;

    const HelperPrivileges privileges =
        HelperPrivileges::Restrict({CAP_SYS_RAWIO, CAP_DAC_READ_SEARCH});
    KernelAtaDevices devices(privileges);
    return ServeProgram("quillaro-ata-helper", [&](std::span<const std::uint8_t> message) {
        return AnswerMessage(platform::disk::Channel::AtaHelper, message, devices);
    });
}
