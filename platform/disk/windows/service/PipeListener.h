#pragma once
// The disk service's named pipe: one listening instance at a time, a thread per connected
// client up to a small limit (a client beyond it waits, connected, for a free one), and every
// wait bounded, so a client that stalls or a disk that hangs holds only its own thread.
// Threads are shared fairly: while a client waits for one, a connection keeps its thread only
// for its turn (kTurn since it got it), and is let go at its next request once the turn is
// over. A program's read takes a few requests in a row and is done well within its turn; a
// client that holds its connection open, asking now and then, cannot lock others out.

#include "ClientGrant.h"
#include "DiskBackend.h"
#include "DiskServiceAnswers.h"
#include "UniqueHandle.h"

#include <windows.h>

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace platform::windows {

// Makes the disk back end of one client's thread: no back end is shared between threads.
using DiskMaker = std::function<std::unique_ptr<DiskBackend>()>;

// What the client connected to a pipe instance may do, asked once per connection after its first
// message: GrantOfPipeClient, or a test's.
using ClientGrant = std::function<disk::Access(HANDLE pipe)>;

class PipeListener {
public:
    static constexpr int kMaxClients = 4;
    // A connection's turn while another client waits for a thread: as long as a silent client
    // may keep its thread anyway.
    static constexpr std::chrono::milliseconds kTurn = diskservice::kRequestWait;

    // `positionWait` is the PositionLocks' wait (shorter in tests).
    PipeListener(std::string pipeName, DiskMaker disks, ClientGrant grant = GrantOfPipeClient,
                 std::chrono::milliseconds positionWait = diskservice::kPositionWait);

    // Serves clients until Stop; ERROR_SUCCESS then, else why the pipe could not be made or
    // listened on. The first instance is made with FILE_FLAG_FIRST_PIPE_INSTANCE, so a process
    // that took the name first is found out rather than joined; the next instance is always
    // made before a connected one is handed on, so the name is never free while this runs.
    DWORD Run();

    // Ends Run and every client's waits; callable from any thread.
    void Stop();

    // Waits until every client thread has ended, at most `bound`; false when one still runs
    // (stuck in a driver call, which only the end of the process ends).
    bool AwaitClients(std::chrono::milliseconds bound);

private:
    // What the client threads share with the listener, and may outlive it by.
    struct Shared {
        DiskMaker disks;
        ClientGrant grant;
        diskservice::PositionLocks positions;
        UniqueHandle stop;
        std::mutex mutex;
        std::condition_variable changed;
        int clients = 0;
        bool clientWaiting = false; // a connected client waits for a thread

        // How long a connection that got its thread at `turnStart` waits for its next request:
        // kRequestWait, or while a client waits for a thread what is left of its turn; nothing
        // once that is over.
        std::optional<std::chrono::milliseconds>
        NextRequestWait(std::chrono::steady_clock::time_point turnStart);

        Shared(DiskMaker maker, ClientGrant granter, std::chrono::milliseconds positionWait);
    };

    HANDLE MakeInstance(SECURITY_ATTRIBUTES* security, bool first, DWORD& error);
    bool AwaitConnection(HANDLE pipe, DWORD& error);
    bool AwaitFreeThread();
    static void Serve(UniqueHandle pipe, std::shared_ptr<Shared> shared);

    std::string pipeName_;
    std::shared_ptr<Shared> shared_;
};

} // namespace platform::windows
