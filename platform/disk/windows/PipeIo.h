#pragma once
// Reading and writing one message on a pipe opened for overlapped I/O, and waiting for a client,
// given up after a bound or as soon as a stop event is signalled: a peer that stalls cannot hold
// the thread.

#include <windows.h>

#include <chrono>
#include <cstdint>
#include <span>

namespace platform::windows {

struct PipeTransfer {
    bool done = false; // the whole message moved
    DWORD bytes = 0;
    // Why not: ERROR_MORE_DATA for a message longer than the buffer (its first bytes are in
    // it), WAIT_TIMEOUT past the bound, ERROR_OPERATION_ABORTED on stop, ERROR_BROKEN_PIPE
    // when the other end closed.
    DWORD error = ERROR_SUCCESS;
};

// `stop` may be null: then only the bound ends the wait.
PipeTransfer ReadMessage(HANDLE pipe, std::span<std::uint8_t> buffer,
                         std::chrono::milliseconds bound, HANDLE stop = nullptr);
PipeTransfer WriteMessage(HANDLE pipe, std::span<const std::uint8_t> message,
                          std::chrono::milliseconds bound, HANDLE stop = nullptr);

// The server's wait for a client to connect to a pipe instance, until `stop`. A client that
// connected before the wait began shows as ERROR_PIPE_CONNECTED.
PipeTransfer AwaitClient(HANDLE pipe, HANDLE stop);

} // namespace platform::windows
