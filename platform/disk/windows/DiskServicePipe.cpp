#include "DiskServicePipe.h"

#include "PipeIo.h"

namespace platform::windows {
namespace {

// How long a program waits for a free connection while the service serves as many as it will:
// longer than a connection's turn in the service, by which a busy service lets one go.
constexpr DWORD kConnectWaitMs = 2000;
constexpr int kConnectAttempts = 5;

} // namespace

std::optional<std::vector<std::uint8_t>>
DiskServicePipe::Exchange(std::span<const std::uint8_t> message)
{
    using diskservice::kAnswerBound;
    timedOut_ = false;
    const PipeTransfer sent = WriteMessage(pipe_.get(), message, kAnswerBound);
    // One byte more than the longest reply, so that a longer one shows as too long.
    std::vector<std::uint8_t> reply(diskservice::kMaxReplyLength + 1);
    const PipeTransfer received = sent.done ? ReadMessage(pipe_.get(), reply, kAnswerBound) : sent;
    if (!received.done) {
        timedOut_ = received.error == WAIT_TIMEOUT;
        return std::nullopt;
    }
    reply.resize(received.bytes);
    return reply;
}

std::unique_ptr<diskservice::ServiceConnection> ConnectToDiskService(DWORD& error,
                                                                     const char* pipeName)
{
    for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
        // Identification only: a stand-in that took the pipe's name cannot act as this user.
        const HANDLE pipe = CreateFileA(
            pipeName, GENERIC_READ | GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
            FILE_FLAG_OVERLAPPED | SECURITY_SQOS_PRESENT | SECURITY_IDENTIFICATION, nullptr);
        if (pipe != INVALID_HANDLE_VALUE) {
            UniqueHandle connection(pipe);
            DWORD mode = PIPE_READMODE_MESSAGE;
            if (SetNamedPipeHandleState(pipe, &mode, nullptr, nullptr) == 0) {
                error = GetLastError();
                return nullptr;
            }
            error = ERROR_SUCCESS;
            return std::make_unique<DiskServicePipe>(std::move(connection));
        }
        error = GetLastError();
        if (error != ERROR_PIPE_BUSY)
            return nullptr;
        // Every instance in use: wait for one; another client may take it first.
        WaitNamedPipeA(pipeName, kConnectWaitMs);
    }
    error = ERROR_PIPE_BUSY;
    return nullptr;
}

} // namespace platform::windows
