#pragma once
// The disk helpers' message loop: answers requests on a SOCK_SEQPACKET socket until it closes.
// Both helpers take requests of disk::kRequestLength bytes and differ only in how they answer
// them.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

namespace platform::ata {

// Turns one received message into the reply; called for every message, valid or not.
using AnswerFunction = std::function<std::vector<std::uint8_t>(std::span<const std::uint8_t>)>;

// Returns 0 when the program closed the socket, 1 when the socket failed.
int ServeRequests(int socket, const AnswerFunction& answer);

// A helper's life after it has restricted its privileges: closes every descriptor but the
// standard ones, makes sure its standard input is the program's socket (a helper started by
// hand says so and ends with 2), then serves it.
int ServeProgram(const char* helperName, const AnswerFunction& answer);

} // namespace platform::ata
