/*
 * Starts a helper as a child process with one end of a socket pair as its standard input and an
 * empty environment, then exchanges one request and one reply at a time with it. Send writes the
 * encoded request, AwaitAnswer polls until answerBound_ and kills the helper past it, and Exchange
 * parses the reply for the channel. A killed helper may not exit at once, so the destructor parks
 * it in a shared static list that ReapStoppedHelpers polls, without blocking, at every Start and
 * destruction.
 */
#include "HelperSession.h"

#include <cerrno>
#include <csignal>
#include <cstring>
#include <poll.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace platform::ata {
namespace {

// Helpers stopped while the kernel still held them in a drive command: they end once it lets
// go, and are reaped then, by whichever session comes next.
std::vector<pid_t>& StoppedHelpers()
{
    static std::vector<pid_t> stopped;
    return stopped;
}

void ReapStoppedHelpers()
{
    // waitpid returns the pid once the child has ended and -1 once it is no longer ours; either
    // way the entry is dropped, while 0 keeps it for a later try.
    std::erase_if(StoppedHelpers(), [](pid_t pid) { return waitpid(pid, nullptr, WNOHANG) != 0; });
}

// Owns a posix_spawn file-actions object so that it is destroyed on every return path of Start.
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
                                                    disk::Channel channel, std::string& problem,
                                                    std::chrono::milliseconds answerBound,
                                                    std::string_view access)
{
    ReapStoppedHelpers();
    int ends[2];
    // SOCK_CLOEXEC keeps both ends out of the child; only the copy that dup2 places on standard
    // input, which does not carry close-on-exec, reaches the helper.
    if (socketpair(AF_UNIX, SOCK_SEQPACKET | SOCK_CLOEXEC, 0, ends) != 0) {
        problem = "cannot talk to the helper " + helper.string() + ": " + std::strerror(errno);
        return nullptr;
    }
    SpawnActions actions;
    posix_spawn_file_actions_adddup2(actions.Get(), ends[1], STDIN_FILENO);
    const std::string path = helper.string();
    char* const argv[] = {const_cast<char*>(path.c_str()), nullptr};
    char* const noEnvironment[] = {nullptr};
    pid_t pid = 0;
    const int error = posix_spawn(&pid, path.c_str(), actions.Get(), nullptr, argv, noEnvironment);
    // Closed in the parent whether or not the spawn worked, so the child's end lives only in the
    // helper and its exit shows on ends[0] as a closed socket.
    close(ends[1]);
    if (error != 0) {
        close(ends[0]);
        // posix_spawn returns its error number instead of setting errno, so that value is what
        // gets described.
        problem = "no permission for " + std::string(access) + ": cannot start the helper " + path +
                  " (" + std::strerror(error) + ")";
        return nullptr;
    }
    return std::unique_ptr<HelperSession>(new HelperSession(pid, ends[0], channel, answerBound));
}

HelperSession::~HelperSession()
{
    close(socket_);
    // A killed helper that has not exited yet is parked instead of blocking here; any other helper
    // has just seen its socket close and is waited for, retrying when a signal interrupts.
    if (timedOut_) {
        if (waitpid(helper_, nullptr, WNOHANG) == 0)
            StoppedHelpers().push_back(helper_);
    } else {
        while (waitpid(helper_, nullptr, 0) < 0 && errno == EINTR) {
        }
    }
    ReapStoppedHelpers();
}

// Waits for the helper's answer until the bound; past it, stops the helper for good.
bool HelperSession::AwaitAnswer()
{
    using Clock = std::chrono::steady_clock;
    const auto deadline = Clock::now() + answerBound_;
    pollfd socket{socket_, POLLIN, 0};
    while (true) {
        // The remaining time is rounded up to whole milliseconds so a fraction still polls (0.4 ms
        // left becomes 1), and it is recomputed after each EINTR so interruptions never extend the
        // deadline.
        const auto left =
            std::chrono::ceil<std::chrono::milliseconds>(deadline - Clock::now()).count();
        const int ready = left > 0 ? poll(&socket, 1, static_cast<int>(left)) : 0;
        if (ready > 0)
            return true;
        if (ready < 0 && errno == EINTR)
            continue;
        // Only the bound running out kills the helper; any other poll error fails just this
        // exchange.
        if (ready == 0) {
            kill(helper_, SIGKILL);
            timedOut_ = true;
        }
        return false;
    }
}

std::optional<HelperReply> HelperSession::Exchange(const disk::RequestAt& request)
{
    const auto reply = Send(disk::EncodeRequest(channel_, request));
    if (!reply)
        return std::nullopt;
    return ParseHelperReply(channel_, request.request, *reply);
}

std::optional<std::vector<std::uint8_t>> HelperSession::Send(std::span<const std::uint8_t> request)
{
    const std::size_t longestReply = disk::LongestReply(channel_);
    // Once timed out, the session refuses every request; a send that does not take the whole
    // request also counts as failure.
    if (timedOut_ ||
        send(socket_, request.data(), request.size(), MSG_NOSIGNAL) !=
            static_cast<ssize_t>(request.size()) ||
        !AwaitAnswer())
        return std::nullopt;
    // One byte more than the longest reply, so an oversized one shows as oversized.
    std::vector<std::uint8_t> reply(longestReply + 1);
    ssize_t received = 0;
    do {
        received = recv(socket_, reply.data(), reply.size(), 0);
    } while (received < 0 && errno == EINTR);
    // Zero bytes means the helper closed its end; filling the extra byte means the reply was too
    // long, e.g. 101 bytes against a LongestReply of 100 is rejected.
    if (received <= 0 || static_cast<std::size_t>(received) > longestReply)
        return std::nullopt;
    reply.resize(static_cast<std::size_t>(received));
    return reply;
}

std::filesystem::path ChooseHelper(const std::filesystem::path& programFolder,
                                   std::initializer_list<std::filesystem::path> systemFolders,
                                   std::string_view helperName)
{
    std::error_code error;
    // A relative program folder, including the empty path used when the executable cannot be read,
    // is never searched; an error from exists counts as absent.
    if (programFolder.is_absolute() && std::filesystem::exists(programFolder / helperName, error))
        return programFolder / helperName;
    for (const auto& folder : systemFolders)
        if (std::filesystem::exists(folder / helperName, error))
            return folder / helperName;
    // Uses the first system folder, so systemFolders must hold at least one entry.
    return *systemFolders.begin() / helperName;
}

std::filesystem::path HelperForProgram(std::string_view helperName)
{
    std::error_code error;
    // /proc/self/exe links to the running executable; when it cannot be read, the empty path sends
    // the search straight to the system folders.
    const auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    return ChooseHelper(error ? std::filesystem::path() : program.parent_path(),
                        {installation::SystemHelperFolder, installation::PackageHelperFolder},
                        helperName);
}

} // namespace platform::ata
