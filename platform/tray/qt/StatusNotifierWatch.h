#pragma once
// Whether the session bus has a StatusNotifierWatcher, the registry that panels read their
// notification-area items from, and whether a host (a panel that shows the items) has
// registered with it; followed as panels start, stop and restart.

#include <QDBusConnection>
#include <QObject>
#include <QString>

#include <functional>

namespace platform {

inline const QString kWatcherService = QStringLiteral("org.kde.StatusNotifierWatcher");
inline const QString kWatcherPath = QStringLiteral("/StatusNotifierWatcher");

class StatusNotifierWatch final : public QObject {
    Q_OBJECT

public:
    // `watcherChanged` runs whenever a watcher appears, goes or is replaced by another: items
    // registered with the one before are unknown to the next. Without a session bus there is
    // never a watcher.
    // `hostsChanged` runs after that, and whenever a host registers or goes.
    explicit StatusNotifierWatch(std::function<void()> watcherChanged,
                                 std::function<void()> hostsChanged = {},
                                 QObject* parent = nullptr);

    bool WatcherPresent() const { return !watcherOwner_.isEmpty(); }
    // A panel shows the watcher's items.
    bool HostPresent() const { return WatcherPresent() && hostPresent_; }

private slots:
    // The watcher's StatusNotifierHostRegistered and StatusNotifierHostUnregistered signals.
    void HostsChanged();

private:
    void WatcherOwnerChanged(const QString& newOwner);
    bool AskHostRegistered();

    QDBusConnection bus_;
    std::function<void()> watcherChanged_;
    std::function<void()> hostsChanged_;
    QString watcherOwner_; // the watcher's unique bus name; empty while there is none
    bool hostPresent_ = false;
};

} // namespace platform
