/*
 * Each pipe operation runs as an overlapped call with its own event. Transfer starts it through a
 * callback and waits through AwaitTransfer when it is pending. It then reads the count and the
 * outcome from GetOverlappedResult. ReadMessage, WriteMessage and AwaitClient differ only in the
 * call they start, and AwaitClient has no bound, so only stop ends its wait.
 */
#include "PipeIo.h"

#include "UniqueHandle.h"

namespace platform::windows {
namespace {

// Waits for an overlapped transfer that is under way; past the bound or on stop it is
// cancelled, and waited for, as the system writes into `overlapped` until it has ended.
bool AwaitTransfer(HANDLE pipe, OVERLAPPED& overlapped, std::chrono::milliseconds bound,
                   HANDLE stop, DWORD& error)
{
    const HANDLE events[] = {overlapped.hEvent, stop};
    // With no stop event the count of one leaves the null handle out; a bound of
    // milliseconds::max() becomes INFINITE.
    const DWORD waited = WaitForMultipleObjects(
        stop != nullptr ? 2 : 1, events, FALSE,
        bound == std::chrono::milliseconds::max() ? INFINITE : static_cast<DWORD>(bound.count()));
    if (waited == WAIT_OBJECT_0)
        return true;
    CancelIoEx(pipe, &overlapped);
    DWORD ignored = 0;
    GetOverlappedResult(pipe, &overlapped, &ignored, TRUE);
    // Every result but the timeout, a signalled stop or a failed wait, is reported as
    // ERROR_OPERATION_ABORTED.
    error = waited == WAIT_TIMEOUT ? WAIT_TIMEOUT : ERROR_OPERATION_ABORTED;
    return false;
}

template <typename Start>
PipeTransfer Transfer(HANDLE pipe, std::chrono::milliseconds bound, HANDLE stop, Start&& start)
{
    // Manual-reset and unsignalled; it is closed on return, only after the transfer has ended.
    const UniqueHandle event(CreateEventA(nullptr, TRUE, FALSE, nullptr));
    if (!event)
        return {false, 0, GetLastError()};
    OVERLAPPED overlapped{};
    overlapped.hEvent = event.get();
    if (!start(overlapped)) {
        DWORD error = GetLastError();
        // ERROR_MORE_DATA has moved the buffer's worth: its count comes from the result below.
        if (error == ERROR_IO_PENDING) {
            if (!AwaitTransfer(pipe, overlapped, bound, stop, error))
                return {false, 0, error};
        } else if (error != ERROR_MORE_DATA) {
            return {false, 0, error};
        }
    }
    PipeTransfer transfer;
    // Reached after an immediate success, ERROR_MORE_DATA or a finished wait; a message longer
    // than the buffer gives done false with ERROR_MORE_DATA.
    transfer.done = GetOverlappedResult(pipe, &overlapped, &transfer.bytes, TRUE) != 0;
    transfer.error = transfer.done ? ERROR_SUCCESS : GetLastError();
    return transfer;
}

} // namespace

PipeTransfer ReadMessage(HANDLE pipe, std::span<std::uint8_t> buffer,
                         std::chrono::milliseconds bound, HANDLE stop)
{
    return Transfer(pipe, bound, stop, [&](OVERLAPPED& overlapped) {
        return ReadFile(pipe, buffer.data(), static_cast<DWORD>(buffer.size()), nullptr,
                        &overlapped) != 0;
    });
}

PipeTransfer WriteMessage(HANDLE pipe, std::span<const std::uint8_t> message,
                          std::chrono::milliseconds bound, HANDLE stop)
{
    return Transfer(pipe, bound, stop, [&](OVERLAPPED& overlapped) {
        return WriteFile(pipe, message.data(), static_cast<DWORD>(message.size()), nullptr,
                         &overlapped) != 0;
    });
}

PipeTransfer AwaitClient(HANDLE pipe, HANDLE stop)
{
    return Transfer(pipe, std::chrono::milliseconds::max(), stop, [&](OVERLAPPED& overlapped) {
        return ConnectNamedPipe(pipe, &overlapped) != 0;
    });
}

} // namespace platform::windows
