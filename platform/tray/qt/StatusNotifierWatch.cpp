/*
 * Follows who owns the StatusNotifierWatcher name on the session bus and whether that watcher
 * reports a registered host, and runs the two callbacks when either changes. The constructor
 * subscribes to owner changes of the name and to the watcher's host signals. It then reads the
 * current owner and asks the host property once, so the state is right before any signal arrives.
 * On both the owner path and the host-signal path the host flag is read again with a blocking
 * property call before the callback runs, so callbacks see current WatcherPresent and HostPresent
 * values.
 */
#include "StatusNotifierWatch.h"

#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDBusServiceWatcher>
#include <QDBusVariant>

namespace platform {

namespace {

// A watcher answers at once; one that hangs must not freeze the window for long.
constexpr int kAnswerBoundMs = 1000;

} // namespace

StatusNotifierWatch::StatusNotifierWatch(std::function<void()> watcherChanged,
                                         std::function<void()> hostsChanged, QObject* parent)
    : QObject(parent), bus_(QDBusConnection::sessionBus()),
      watcherChanged_(std::move(watcherChanged)), hostsChanged_(std::move(hostsChanged))
{
    // Without a connection nothing is subscribed and the owner stays empty, so WatcherPresent and
    // HostPresent stay false for the object's whole life.
    if (!bus_.isConnected())
        return;
    // This object owns the watcher through its Qt parent. It reports the name gaining, losing or
    // changing its owner; when the name goes, the new owner is empty.
    auto* services = new QDBusServiceWatcher(kWatcherService, bus_,
                                             QDBusServiceWatcher::WatchForOwnerChange, this);
    connect(services, &QDBusServiceWatcher::serviceOwnerChanged, this,
            [this](const QString&, const QString&, const QString& newOwner) {
                WatcherOwnerChanged(newOwner);
            });
    // Both signals go to one slot, which asks the property again instead of counting hosts one by
    // one.
    for (const char* signal : {"StatusNotifierHostRegistered", "StatusNotifierHostUnregistered"})
        bus_.connect(kWatcherService, kWatcherPath, kWatcherService, QString::fromLatin1(signal),
                     this, SLOT(HostsChanged()));
    // An invalid reply, whether because the name has no owner or because the call failed, leaves
    // the owner empty, which means no watcher.
    const QDBusReply<QString> owner = bus_.interface()->serviceOwner(kWatcherService);
    watcherOwner_ = owner.isValid() ? owner.value() : QString();
    // The && short-circuits, so the property is asked only when a watcher exists, and no call
    // waits on an absent service.
    hostPresent_ = WatcherPresent() && AskHostRegistered();
}

void StatusNotifierWatch::WatcherOwnerChanged(const QString& newOwner)
{
    // An empty newOwner means the watcher left; a different non-empty one means another process
    // replaced it.
    watcherOwner_ = newOwner;
    hostPresent_ = WatcherPresent() && AskHostRegistered();
    // watcherChanged_ is called without a check; hostsChanged_ is checked because the header lets
    // it default to empty.
    watcherChanged_();
    if (hostsChanged_)
        hostsChanged_();
}

void StatusNotifierWatch::HostsChanged()
{
    hostPresent_ = WatcherPresent() && AskHostRegistered();
    if (hostsChanged_)
        hostsChanged_();
}

// Reads the watcher's IsStatusNotifierHostRegistered through the standard Properties.Get call and
// blocks for at most kAnswerBoundMs. An error reply, a timeout or an empty argument list all count
// as no host. The one argument is a variant that wraps the boolean, so it is unwrapped twice.
bool StatusNotifierWatch::AskHostRegistered()
{
    QDBusMessage question = QDBusMessage::createMethodCall(
        kWatcherService, kWatcherPath, QStringLiteral("org.freedesktop.DBus.Properties"),
        QStringLiteral("Get"));
    question << kWatcherService << QStringLiteral("IsStatusNotifierHostRegistered");
    const QDBusMessage answer = bus_.call(question, QDBus::Block, kAnswerBoundMs);
    return answer.type() == QDBusMessage::ReplyMessage && !answer.arguments().isEmpty() &&
           answer.arguments().front().value<QDBusVariant>().variant().toBool();
}

} // namespace platform
