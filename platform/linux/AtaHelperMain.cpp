// quillaro-ata-helper: the only privileged part of Quillaro. Started by the program with a
// SOCK_SEQPACKET socket as its standard input, it answers fixed two-byte requests (a position
// 0 to 3 and one of four read-only ATA commands) until the program closes the socket.

#include "HelperPrivileges.h"
#include "HelperServer.h"
#include "KernelAtaDevices.h"

#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace {

bool IsPacketSocket(int fd)
{
    int type = 0;
    socklen_t length = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_SEQPACKET;
}

} // namespace

int main()
{
    using namespace platform::ata;

    const HelperPrivileges privileges = HelperPrivileges::Restrict();
    close_range(3, ~0u, 0); // nothing of the program's but the socket
    if (!IsPacketSocket(STDIN_FILENO)) {
        std::fputs("quillaro-ata-helper: started by Quillaro only, not by hand\n", stderr);
        return 2;
    }

    KernelAtaDevices devices(privileges);
    return ServeRequests(STDIN_FILENO, devices);
}
