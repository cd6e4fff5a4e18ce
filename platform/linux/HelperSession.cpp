/*
 * Starts the helper as a child process whose standard input is one end of a SOCK_SEQPACKET socket
 * pair, keeps the other end, and trades one whole request message for one whole reply message over
 * it. The session owns the child's pid and the socket together: destruction closes the socket so
 * the helper's loop sees the close, then reaps the child. HelperBesideProgram yields the absolute
 * path meant to be passed to Start, or an empty path when none can be found.
 */
#include "HelperSession.h"

#include <cerrno>
#include <cstring>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

namespace platform::ata {
namespace {

// Destroys the file actions on every return path from Start; copying is deleted so they are
// destroyed exactly once.
class SpawnActions {
public:
    SpawnActions() { posix_spawn_file_actions_init(&actions_); }
    ~SpawnActions() { posix_spawn_file_actions_destroy(&actions_); }
    SpawnActions(const SpawnActions&) = delete;
    SpawnActions& operator=(const SpawnActions&) = delete;
    posix_spawn_file_actions_t* Get() { return &actions_; }

private:
    posix_spawn_file_actions_t actions_;
};

} // namespace

std::unique_ptr<HelperSession> HelperSession::Start(const std::filesystem::path& helper,
                                                    std::string& problem)
{
    int ends[2];
    // SOCK_CLOEXEC keeps both ends out of any other exec; dup2 in the child clears the flag on its
    // stdin copy only.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        problem = std::string("cannot talk to the ATA helper: ") + std::strerror(errno);
        return nullptr;
    }
    SpawnActions actions;
    posix_spawn_file_actions_adddup2(actions.Get(), ends[1], STDIN_FILENO);
    const std::string path = helper.string();
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    // The helper starts with no inherited environment variables.
    char* const noEnvironment[] = {nullptr};
    pid_t pid = 0;
    // posix_spawn reports failure through its return value, not errno, hence strerror(error)
    // below.
    const int error = posix_spawn(&pid, path.c_str(), actions.Get(), nullptr, argv, noEnvironment);
    // Closed on both paths, so a recv on ends[0] returns 0 once the helper exits instead of
    // waiting on the program's own copy.
    close(ends[1]);
    if (error != 0) {
        close(ends[0]);
        problem = "no permission for ATA pass-through: cannot start the helper " + path + " (" +
                  std::strerror(error) + ")";
        return nullptr;
    }
    return std::unique_ptr<HelperSession>(new HelperSession(pid, ends[0]));
}

HelperSession::~HelperSession()
{
    close(socket_);
    // Retries only when interrupted by a signal; any other failure ends the wait.
    while (waitpid(helper_, nullptr, 0) < 0 && errno == EINTR) {
    }
}

std::optional<HelperReply> HelperSession::Exchange(const HelperRequest& request)
{
    const auto message = EncodeRequest(request);
    if (send(socket_, message.data(), message.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(message.size()))
        return std::nullopt;
    // One byte over the longest valid reply, so an oversized message arrives longer than the limit
    // rather than cut to exactly it.
    std::array<std::uint8_t, kMaxReplyLength + 1> reply{};
    ssize_t received = 0;
    do {
        received = recv(socket_, reply.data(), reply.size(), 0);
    } while (received < 0 && errno == EINTR);
    // 0 means the helper closed its end; below 0 is any other failure.
    if (received <= 0)
        return std::nullopt;
    return ParseReply(std::span(reply.data(), static_cast<std::size_t>(received)), request.request);
}

std::filesystem::path HelperBesideProgram()
{
    std::error_code error;
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || !program.is_absolute())
        return {}; // starting nothing beats starting whatever a relative name finds
    return program.parent_path() / "quillaro-ata-helper";
}

} // namespace platform::ata
