#pragma once
// The service's side of a request: the driver call it stands for, built here and nowhere else,
// and the reply to it. Plain C++ over the disk seam: the service answers from the
// system's driver with it, and tests from a simulated driver.

#include "DiskBackend.h"
#include "DiskServiceProtocol.h"

#include <array>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <span>

namespace platform::diskservice {

// One driver call per position at a time, across all of the service's clients. A request waits
// for an earlier call at its position only until that call has had `wait` in all: a call that
// never comes back from the driver (a hung disk) holds its position alone, later requests for
// it are answered PositionBusy at once, and the other positions go on being read.
class PositionLocks {
public:
    explicit PositionLocks(std::chrono::milliseconds wait = kPositionWait) : wait_(wait) {}

    // Held while it lives; nothing when the position stayed busy.
    class Hold {
    public:
        Hold(PositionLocks* locks, int position) : locks_(locks), position_(position) {}
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
        explicit operator bool() const { return locks_ != nullptr; }

    private:
        PositionLocks* locks_;
        int position_;
    };

    Hold Take(int position);

private:
    using Clock = std::chrono::steady_clock;
    struct Position {
        bool busy = false;
        Clock::time_point since;
    };

    void Release(int position);

    std::chrono::milliseconds wait_;
    std::mutex mutex_;
    std::condition_variable released_;
    std::array<Position, kPositionCount> positions_{};
};

// Makes the request's driver call on `disks`: opens the position's device, sends the call and
// closes the device again; PositionBusy without a call while the position is held up.
ServiceReply RunRequest(const RequestAt& request, DiskBackend& disks, PositionLocks& locks);

// The reply to a message that is no valid request: no driver call is made for it, and the
// service closes the connection after it.
ServiceReply Refusal();

// The reply to a request that changes the drive from a client not granted that: no driver call
// is made for it, and the connection goes on serving reads.
ServiceReply NeedsRights();

// The reply to one received message from a client granted `granted`: RunRequest's for a valid
// request the grant allows, NeedsRights for a valid one it does not, else Refusal.
ServiceReply AnswerMessage(std::span<const std::uint8_t> message, disk::Access granted,
                           DiskBackend& disks, PositionLocks& locks);

} // namespace platform::diskservice
