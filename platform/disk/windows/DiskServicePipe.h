#pragma once
// The program's end of the disk service's named pipe: the connections ServiceDiskBackend sends
// its requests over.

#include "ServiceDiskBackend.h"
#include "UniqueHandle.h"

#include <windows.h>

#include <memory>

namespace platform::windows {

// The one pipe the service listens on.
inline constexpr char kDiskServicePipe[] = R"(\\.\pipe\quillaro-disk)";

class DiskServicePipe final : public diskservice::ServiceConnection {
public:
    explicit DiskServicePipe(UniqueHandle pipe) : pipe_(std::move(pipe)) {}

    std::optional<std::vector<std::uint8_t>>
    Exchange(std::span<const std::uint8_t> message) override;
    bool TimedOut() const override { return timedOut_; }

private:
    UniqueHandle pipe_;
    bool timedOut_ = false;
};

// Connects to the service, waiting a little while all its connections are in use; nothing
// when it cannot, with the system's error code in `error` (ERROR_FILE_NOT_FOUND when the
// service is not running, ERROR_PIPE_BUSY when it stayed busy with others). Tests name a pipe of
// their own.
std::unique_ptr<diskservice::ServiceConnection>
ConnectToDiskService(DWORD& error, const char* pipeName = kDiskServicePipe);

} // namespace platform::windows
