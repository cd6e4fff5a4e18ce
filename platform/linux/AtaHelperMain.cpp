// quillaro-ata-helper: the only privileged part of Quillaro. Started by the program with a
// SOCK_SEQPACKET socket as its standard input, it answers fixed two-byte requests (a position
// 0 to 3 and one of four read-only ATA commands) until the program closes the socket.

#include "HelperPrivileges.h"
#include "HelperProtocol.h"
#include "KernelAtaDevices.h"

#include <cerrno>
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
    // One byte more than any valid request, so an oversized message shows as oversized.
    std::array<std::uint8_t, kRequestLength + 1> message{};
    while (true) {
        const ssize_t received = recv(STDIN_FILENO, message.data(), message.size(), 0);
        if (received == 0)
            return 0; // the program is done
        if (received < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        const auto reply =
            AnswerMessage(std::span(message.data(), static_cast<std::size_t>(received)), devices);
        if (send(STDIN_FILENO, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
            return 1;
    }
}
