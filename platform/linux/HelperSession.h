#pragma once
// The program's side of quillaro-ata-helper: one helper process per open device handle,
// started from the program's own folder (never looked up in PATH) and ended on close.

#include "HelperProtocol.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <sys/types.h>

namespace platform::ata {

class HelperSession {
public:
    // Starts the helper; nothing when it cannot be started, with the reason in `problem`.
    static std::unique_ptr<HelperSession> Start(const std::filesystem::path& helper,
                                                std::string& problem);
    ~HelperSession(); // closes the socket, so the helper ends, and waits for it
    HelperSession(const HelperSession&) = delete;
    HelperSession& operator=(const HelperSession&) = delete;

    // Nothing when the helper is gone or answered something malformed.
    std::optional<HelperReply> Exchange(const HelperRequest& request);

private:
    HelperSession(pid_t helper, int socket) : helper_(helper), socket_(socket) {}

    pid_t helper_;
    int socket_;
};

// quillaro-ata-helper beside the running program's own executable.
std::filesystem::path HelperBesideProgram();

} // namespace platform::ata
