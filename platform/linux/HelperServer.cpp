#include "HelperServer.h"

#include <cerrno>
#include <sys/socket.h>

namespace platform::ata {

int ServeRequests(int socket, AtaDevices& devices)
{
    // One byte more than any valid request, so an oversized message shows as oversized.
    std::array<std::uint8_t, kRequestLength + 1> message{};
    while (true) {
        const ssize_t received = recv(socket, message.data(), message.size(), 0);
        if (received == 0)
            return 0;
        if (received < 0) {
            if (errno == EINTR)
                continue;
            return 1;
        }
        const auto reply =
            AnswerMessage(std::span(message.data(), static_cast<std::size_t>(received)), devices);
        if (send(socket, reply.data(), reply.size(), MSG_NOSIGNAL) < 0)
            return 1;
    }
}

} // namespace platform::ata
