#include "PipeListener.h"

#include "PipeIo.h"
#include "PipeSecurity.h"

#include <algorithm>
#include <array>
#include <system_error>
#include <thread>

namespace platform::windows {
namespace {

using namespace diskservice;

// Pipe buffers: requests in, the longest reply out, so that no reply waits for the client to
// read the one before.
constexpr DWORD kInBufferSize = 64;
constexpr DWORD kOutBufferSize = kMaxReplyLength;

bool Signalled(HANDLE event)
{
    return WaitForSingleObject(event, 0) == WAIT_OBJECT_0;
}

} // namespace

PipeListener::Shared::Shared(DiskMaker maker, ClientGrant granter,
                             std::chrono::milliseconds positionWait)
    : disks(std::move(maker)), grant(std::move(granter)), positions(positionWait),
      stop(CreateEventA(nullptr, TRUE, FALSE, nullptr))
{
}

PipeListener::PipeListener(std::string pipeName, DiskMaker disks, ClientGrant grant,
                           std::chrono::milliseconds positionWait)
    : pipeName_(std::move(pipeName)),
      shared_(std::make_shared<Shared>(std::move(disks), std::move(grant), positionWait))
{
}

std::optional<std::chrono::milliseconds>
PipeListener::Shared::NextRequestWait(std::chrono::steady_clock::time_point turnStart)
{
    const std::lock_guard lock(mutex);
    if (!clientWaiting)
        return kRequestWait;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        turnStart + kTurn - std::chrono::steady_clock::now());
    if (left <= std::chrono::milliseconds::zero())
        return std::nullopt;
    return std::min(left, kRequestWait);
}

HANDLE PipeListener::MakeInstance(SECURITY_ATTRIBUTES* security, bool first, DWORD& error)
{
    // A listening instance, the clients' threads' and one connected client waiting for a thread.
    constexpr DWORD kMaxInstances = kMaxClients + 2;
    const HANDLE pipe = CreateNamedPipeA(
        pipeName_.c_str(),
        PIPE_ACCESS_DUPLEX | FILE_FLAG_OVERLAPPED | (first ? FILE_FLAG_FIRST_PIPE_INSTANCE : 0),
        PIPE_TYPE_MESSAGE | PIPE_READMODE_MESSAGE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS,
        kMaxInstances, kOutBufferSize, kInBufferSize, 0, security);
    if (pipe != INVALID_HANDLE_VALUE)
        return pipe;
    error = GetLastError();
    return nullptr;
}

bool PipeListener::AwaitConnection(HANDLE pipe, DWORD& error)
{
    while (true) {
        const PipeTransfer connected = AwaitClient(pipe, shared_->stop.get());
        if (connected.done || connected.error == ERROR_PIPE_CONNECTED)
            return true;
        if (connected.error == ERROR_OPERATION_ABORTED) {
            error = ERROR_SUCCESS; // stopped
            return false;
        }
        // A client that came and went at once (ERROR_NO_DATA): the instance listens again.
        if (DisconnectNamedPipe(pipe) == 0) {
            error = GetLastError();
            return false;
        }
    }
}

bool PipeListener::AwaitFreeThread()
{
    std::unique_lock lock(shared_->mutex);
    shared_->clientWaiting = true;
    shared_->changed.wait(
        lock, [this] { return shared_->clients < kMaxClients || Signalled(shared_->stop.get()); });
    shared_->clientWaiting = false;
    if (Signalled(shared_->stop.get()))
        return false;
    ++shared_->clients;
    return true;
}

DWORD PipeListener::Run()
{
    PipeSecurity security;
    if (security.Attributes() == nullptr)
        return GetLastError();
    DWORD error = ERROR_SUCCESS;
    UniqueHandle listening(MakeInstance(security.Attributes(), true, error));
    if (!listening)
        return error;
    while (true) {
        if (!AwaitConnection(listening.get(), error))
            return error;
        UniqueHandle next(MakeInstance(security.Attributes(), false, error));
        if (!next)
            return error;
        if (!AwaitFreeThread())
            return ERROR_SUCCESS;
        try {
            std::thread(Serve, std::move(listening), shared_).detach();
        } catch (const std::system_error&) {
            // No thread to be had: this client goes unserved, the next may fare better.
            const std::lock_guard lock(shared_->mutex);
            --shared_->clients;
        }
        listening = std::move(next);
    }
}

void PipeListener::Serve(UniqueHandle pipe, std::shared_ptr<Shared> shared)
{
    {
        const auto turnStart = std::chrono::steady_clock::now();
        const auto disks = shared->disks();
        const HANDLE stop = shared->stop.get();
        // One byte more than a request, so that a longer message shows as too long.
        std::array<std::uint8_t, kRequestLength + 1> message{};
        std::optional<disk::Access> granted; // known once the client has sent a message
        while (true) {
            const auto wait = shared->NextRequestWait(turnStart);
            if (!wait)
                break; // its turn is over, and another client waits
            const PipeTransfer received = ReadMessage(pipe.get(), message, *wait, stop);
            // Gone, silent for too long, or the service stopping.
            if (!received.done && received.error != ERROR_MORE_DATA)
                break;
            if (!granted)
                granted = shared->grant(pipe.get());
            const ServiceReply reply =
                received.done ? AnswerMessage(std::span(message.data(), received.bytes), *granted,
                                              *disks, shared->positions)
                              : Refusal();
            // A client that sent something else gets its refusal and nothing more.
            if (!WriteMessage(pipe.get(), EncodeReply(reply), kRequestWait, stop).done ||
                reply.status == ReplyStatus::Refused)
                break;
        }
        pipe.reset(); // the client can still read the last reply
    }
    {
        const std::lock_guard lock(shared->mutex);
        --shared->clients;
    }
    shared->changed.notify_all();
}

void PipeListener::Stop()
{
    SetEvent(shared_->stop.get());
    {
        const std::lock_guard lock(shared_->mutex); // no waiter misses the event
    }
    shared_->changed.notify_all();
}

bool PipeListener::AwaitClients(std::chrono::milliseconds bound)
{
    std::unique_lock lock(shared_->mutex);
    return shared_->changed.wait_for(lock, bound, [this] { return shared_->clients == 0; });
}

} // namespace platform::windows
