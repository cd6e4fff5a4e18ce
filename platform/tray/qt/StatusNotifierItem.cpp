/*
 * Puts one icon on the session bus as a StatusNotifierItem. The constructor opens a private
 * connection, exports the object, claims a numbered service name and asks the watcher to register
 * it. The setters update the published values and signal panels to reread them, and the panel's
 * calls come back through the activation callback.
 */
#include "StatusNotifierItem.h"

#include "StatusNotifierWatch.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>

namespace platform {

namespace {

const QString kItemPath = QStringLiteral("/StatusNotifierItem");

// Items are numbered within the process: each needs a connection and a bus name of its own.
int itemsMade = 0;

} // namespace

StatusNotifierItem::StatusNotifierItem(const QIcon& icon, const QString& toolTip,
                                       Activation activated)
    : connectionName_(QStringLiteral("quillaro-status-notifier-item-%1").arg(++itemsMade)),
      serviceName_(QStringLiteral("org.kde.StatusNotifierItem-%1-%2")
                       .arg(QCoreApplication::applicationPid())
                       .arg(itemsMade)),
      pixmaps_(sni::PixmapsOf(icon)), toolTip_(toolTip), activated_(std::move(activated))
{
    sni::RegisterTypes();
    QDBusConnection bus =
        QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName_);
    // Without a bus, the item stays unexported and unregistered, but the object itself still
    // works.
    if (!bus.isConnected())
        return;
    bus.registerObject(kItemPath, this, QDBusConnection::ExportAllContents);
    bus.registerService(serviceName_);
    QDBusMessage registration =
        QDBusMessage::createMethodCall(kWatcherService, kWatcherPath, kWatcherService,
                                       QStringLiteral("RegisterStatusNotifierItem"));
    registration << serviceName_;
    // The call is sent without waiting for a reply, so a missing watcher neither blocks nor fails
    // construction.
    bus.send(registration);
}

StatusNotifierItem::~StatusNotifierItem()
{
    QDBusConnection::disconnectFromBus(connectionName_);
}

void StatusNotifierItem::SetIcon(const QIcon& icon)
{
    pixmaps_ = sni::PixmapsOf(icon);
    emit NewIcon();
}

void StatusNotifierItem::SetToolTip(const QString& toolTip)
{
    toolTip_ = toolTip;
    // Title also returns the tip, so both changes are signalled.
    emit NewTitle();
    emit NewToolTip();
}

QString StatusNotifierItem::Id() const
{
    return QCoreApplication::applicationName();
}

sni::ToolTip StatusNotifierItem::ToolTip() const
{
    return {{}, {}, toolTip_, {}};
}

void StatusNotifierItem::Activate(int /*x*/, int /*y*/)
{
    activated_(QSystemTrayIcon::Trigger);
}

void StatusNotifierItem::SecondaryActivate(int /*x*/, int /*y*/)
{
    activated_(QSystemTrayIcon::MiddleClick);
}

void StatusNotifierItem::ContextMenu(int /*x*/, int /*y*/)
{
    activated_(QSystemTrayIcon::Context);
}

void StatusNotifierItem::Scroll(int /*delta*/, const QString& /*orientation*/)
{
}

} // namespace platform
