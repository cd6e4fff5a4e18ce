#pragma once
// The disk service as a disk back end, for a program that may not open the disks itself:
// "\\.\PhysicalDriveN" connects to the service for position N, and each driver call of the read
// sequence goes over that connection as the request it stands for. A call that is no such
// request fails without reaching the service. One the service keeps from this program's user (a
// self-test's start, for a user who is not an elevated administrator) fails with
// ERROR_ACCESS_DENIED, and the position's access problem says that it needs administrator
// rights. The connection itself is the system's (a named
// pipe on Windows) or a test's.

#include "DiskServiceProtocol.h"
#include "RequestAnswers.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace platform::diskservice {

// One client's connection to the service.
class ServiceConnection {
public:
    virtual ~ServiceConnection() = default;

    // Sends one message and returns the one that answers it; nothing when the service closed
    // the connection or did not answer within kAnswerBound.
    virtual std::optional<std::vector<std::uint8_t>>
    Exchange(std::span<const std::uint8_t> message) = 0;
    // Whether the last exchange failed for want of an answer in time.
    virtual bool TimedOut() const = 0;
};

// Connects to the service; nothing when it cannot, with the system's error code in `error`
// (ERROR_FILE_NOT_FOUND when the service is not running).
using ServiceConnector = std::function<std::unique_ptr<ServiceConnection>(DWORD& error)>;

class ServiceDiskBackend final : public disk::RequestAnsweringBackend {
public:
    explicit ServiceDiskBackend(ServiceConnector connect) : connect_(std::move(connect)) {}

    BOOL GetVersionExA(OSVERSIONINFOA& info) override;
    HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode,
                       DWORD creationDisposition) override;
    BOOL CloseHandle(HANDLE handle) override;

    // Why the service failed a read: it stopped answering, a drive hung in it; for each position,
    // why it failed the position's latest read.
    DriveReadNotes Notes() const override { return notes_; }

private:
    struct OpenDevice {
        int position = 0;
        std::unique_ptr<ServiceConnection> connection; // none once it has failed
    };

    BOOL Answer(HANDLE device, const disk::CalledRequest& call, std::span<BYTE> output,
                DWORD& bytesReturned) override;
    std::optional<ServiceReply> Exchange(OpenDevice& device, DiskRequest request);

    ServiceConnector connect_;
    std::map<HANDLE, OpenDevice> open_;
    std::int32_t nextHandle_ = 1;
    DriveReadNotes notes_;
};

} // namespace platform::diskservice
