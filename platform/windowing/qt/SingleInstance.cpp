#include "SingleInstance.h"

#include <QLocalSocket>

#include <chrono>
#include <thread>

#include <fcntl.h>
#include <sys/file.h>

namespace platform {

namespace {

constexpr int kAskTries = 30; // a first copy still starting gets three seconds to listen
constexpr auto kAskPause = std::chrono::milliseconds(100);
constexpr int kAnswerBoundMs = 500;

// The lock file in the user's runtime folder, never through a link; -1 without one.
UniqueFd OpenLock(const std::optional<std::filesystem::path>& runtimeFolder)
{
    if (!runtimeFolder || !runtimeFolder->is_absolute())
        return UniqueFd(-1);
    const std::filesystem::path lockFile = *runtimeFolder / "quillaro.lock";
    return UniqueFd(::open(lockFile.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600));
}

} // namespace

SingleInstance::SingleInstance(const std::optional<std::filesystem::path>& runtimeFolder)
    : lock_(OpenLock(runtimeFolder))
{
    if (lock_.Get() < 0)
        return; // no lock to be had: this copy runs as it would without one
    socketPath_ = QString::fromStdString((*runtimeFolder / "quillaro.socket").string());
    // The lock goes with the process, however it ends: a copy that crashed holds nothing.
    first_ = ::flock(lock_.Get(), LOCK_EX | LOCK_NB) == 0;
    if (first_)
        Listen();
}

void SingleInstance::Listen()
{
    // A socket left by a copy that ended without removing it: the lock says it is gone.
    QLocalServer::removeServer(socketPath_);
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    connect(&server_, &QLocalServer::newConnection, this, [this] { ServePendingStarts(); });
    server_.listen(socketPath_);
}

void SingleInstance::OnLaterStart(std::function<void()> showWindow)
{
    showWindow_ = std::move(showWindow);
    ServePendingStarts();
}

// Any connection is a later start asking for the window: only the user can reach the socket.
void SingleInstance::ServePendingStarts()
{
    if (!showWindow_)
        return; // served once the window is there
    while (QLocalSocket* start = server_.nextPendingConnection()) {
        start->disconnectFromServer();
        start->deleteLater();
        showWindow_();
    }
}

bool SingleInstance::AskFirstToShow()
{
    for (int attempt = 0; attempt < kAskTries; ++attempt) {
        QLocalSocket socket;
        socket.connectToServer(socketPath_);
        if (socket.waitForConnected(kAnswerBoundMs)) {
            socket.write("show\n");
            socket.waitForBytesWritten(kAnswerBoundMs);
            return true;
        }
        std::this_thread::sleep_for(kAskPause);
    }
    return false;
}

} // namespace platform
