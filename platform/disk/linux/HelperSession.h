#pragma once
// The program's side of a disk helper (quillaro-ata-helper, quillaro-nvme-helper): one helper
// process per open device handle, started by its absolute path (never looked up in PATH) and
// ended on close.

#include "HelperProtocol.h"
#include "InstallationNames.h"

#include <chrono>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <sys/types.h>
#include <vector>

namespace platform::ata {

class HelperSession {
public:
    // Starts the helper; nothing when it cannot be started, with the reason in `problem`, which
    // names what the helper was for (`access`).
    // `channel` is the helper's: which requests it takes and how it numbers them.
    static std::unique_ptr<HelperSession> Start(const std::filesystem::path& helper,
                                                disk::Channel channel, std::string& problem,
                                                std::chrono::milliseconds answerBound,
                                                std::string_view access = "ATA pass-through");
    // Closes the socket, so the helper ends, and waits for it; a helper stopped for answering
    // too late may still be stuck in the kernel, and is reaped later instead of waited for.
    ~HelperSession();
    HelperSession(const HelperSession&) = delete;
    HelperSession& operator=(const HelperSession&) = delete;

    // Nothing when the helper is gone, answered something malformed or did not answer within
    // the bound; in that last case the helper is stopped and every later exchange fails too.
    std::optional<HelperReply> Exchange(const disk::RequestAt& request);

    bool TimedOut() const { return timedOut_; }

private:
    HelperSession(pid_t helper, int socket, disk::Channel channel,
                  std::chrono::milliseconds answerBound)
        : helper_(helper), socket_(socket), channel_(channel), answerBound_(answerBound)
    {
    }

    bool AwaitAnswer();
    // The reply's bytes, of which at most the channel's longest reply are taken (a longer
    // reply counts as malformed).
    std::optional<std::vector<std::uint8_t>> Send(std::span<const std::uint8_t> request);

    pid_t helper_;
    int socket_;
    disk::Channel channel_;
    std::chrono::milliseconds answerBound_;
    bool timedOut_ = false;
};

// The helper the running program starts: the one beside its own executable when there is one
// (an installation for all users, a build folder), else the one that installations for one
// user share in the system folder, which only root can fill, else the Debian package's.

// `helperName` (installation::NvmeHelper) chooses the NVMe helper the same way.
std::filesystem::path HelperForProgram(std::string_view helperName = installation::DiskHelper);

// The same choice for a given program folder and the root-owned folders in the order they are
// searched; when none holds a helper, the first of them names the one that is missing.
std::filesystem::path ChooseHelper(const std::filesystem::path& programFolder,
                                   std::initializer_list<std::filesystem::path> systemFolders,
                                   std::string_view helperName = installation::DiskHelper);

} // namespace platform::ata
