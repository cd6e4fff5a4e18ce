#pragma once
// The disk service without its pipe: connections whose every message the service's own request
// handling answers at once, over a disk back end of the test's, as a client's thread of the
// service would.

#include "DiskServiceAnswers.h"
#include "ServiceDiskBackend.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace test_support {

class InProcessDiskService {
public:
    explicit InProcessDiskService(platform::DiskBackend& disks) : disks_(disks) {}

    bool running = true; // else a connection fails as to a service that is not installed
    // What the service grants the client: a standard user's reads, unless a test elevates it.
    platform::disk::Access granted = platform::disk::Access::Read;
    // Request numbers refused as unknown, as by a service of an older version.
    std::vector<std::uint8_t> unknownRequests;
    std::vector<std::vector<std::uint8_t>> messages; // every message received, in order

    // For ServiceDiskBackend: a connection to this service.
    platform::diskservice::ServiceConnector Connector()
    {
        return [this](DWORD& error) -> std::unique_ptr<platform::diskservice::ServiceConnection> {
            error = running ? ERROR_SUCCESS : ERROR_FILE_NOT_FOUND;
            if (!running)
                return nullptr;
            return std::make_unique<Connection>(*this);
        };
    }

private:
    class Connection final : public platform::diskservice::ServiceConnection {
    public:
        explicit Connection(InProcessDiskService& service) : service_(service) {}

        std::optional<std::vector<std::uint8_t>>
        Exchange(std::span<const std::uint8_t> message) override
        {
            service_.messages.emplace_back(message.begin(), message.end());
            if (message.size() == 2 && std::ranges::count(service_.unknownRequests, message[1]))
                return platform::diskservice::EncodeReply(platform::diskservice::Refusal());
            return platform::diskservice::EncodeReply(platform::diskservice::AnswerMessage(
                message, service_.granted, service_.disks_, service_.positions_));
        }
        bool TimedOut() const override { return false; }

    private:
        InProcessDiskService& service_;
    };

    platform::DiskBackend& disks_;
    platform::diskservice::PositionLocks positions_;
};

} // namespace test_support
