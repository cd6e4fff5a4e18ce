/*
 * Runs the helper's side of its socket. ServeProgram closes inherited descriptors above the
 * standard ones and checks that standard input is a SOCK_SEQPACKET socket. It then hands that
 * socket to ServeRequests, which receives one message at a time, passes it to the answer function
 * and sends back whatever that returns, until the program closes the socket or a call fails.
 */
#include "HelperServer.h"

#include "HelperProtocol.h"

#include <array>
#include <cerrno>
#include <cstdio>
#include <sys/socket.h>
#include <unistd.h>

namespace platform::ata {
namespace {

// getsockopt fails on a descriptor that is not a socket, so a terminal or file on standard input
// also yields false.
bool IsPacketSocket(int fd)
{
    int type = 0;
    socklen_t length = sizeof type;
    return getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) == 0 && type == SOCK_SEQPACKET;
}

} // namespace

int ServeRequests(int socket, const AnswerFunction& answer)
{
    // One byte more than any valid request, so an oversized message shows as oversized.
    std::array<std::uint8_t, disk::kRequestLength + 1> message{};
    while (true) {
        const ssize_t received = recv(socket, message.data(), message.size(), 0);
        if (received == 0)
            return 0;
        if (received < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        // Each packet is one whole message, so an oversized request arrives cut to kRequestLength
        // plus one bytes and is passed on for answer to reject.
        const auto reply = answer(std::span(message.data(), static_cast<std::size_t>(received)));
        if (send(socket, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
            return 1;
    }
}

int ServeProgram(const char* helperName, const AnswerFunction& answer)
{
    close_range(3, ~0u, 0); // nothing of the program's but the socket
    if (!IsPacketSocket(STDIN_FILENO)) {
        std::fprintf(stderr, "%s: started by Quillaro only, not by hand\n", helperName);
        return 2;
    }
    return ServeRequests(STDIN_FILENO, answer);
}

} // namespace platform::ata
