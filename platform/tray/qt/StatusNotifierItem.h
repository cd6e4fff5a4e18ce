#pragma once
// One notification-area icon as a StatusNotifierItem: the icon protocol of KDE Plasma, of
// GNOME's AppIndicator extension and of Wayland panels, spoken over the session bus. The item
// lives on a bus connection of its own, so that it leaves the bus, and every panel forgets it,
// when it is destroyed. The panel's clicks come back as the reasons QSystemTrayIcon gives.

#include "StatusNotifierTypes.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <functional>

namespace platform {

class StatusNotifierItem final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierItem")
    Q_PROPERTY(QString Category READ Category)
    Q_PROPERTY(QString Id READ Id)
    Q_PROPERTY(QString Title READ Title)
    Q_PROPERTY(QString Status READ Status)
    Q_PROPERTY(QString IconName READ IconName)
    Q_PROPERTY(platform::sni::IconPixmaps IconPixmap READ IconPixmap)
    Q_PROPERTY(platform::sni::ToolTip ToolTip READ ToolTip)
    Q_PROPERTY(bool ItemIsMenu READ ItemIsMenu)

public:
    using Activation = std::function<void(QSystemTrayIcon::ActivationReason)>;

    // Exports the item and registers it with the StatusNotifierWatcher; an item that cannot
    // reach the bus shows nowhere, as an icon without a tray does.
    StatusNotifierItem(const QIcon& icon, const QString& toolTip, Activation activated);
    ~StatusNotifierItem() override;
    StatusNotifierItem(const StatusNotifierItem&) = delete;
    StatusNotifierItem& operator=(const StatusNotifierItem&) = delete;

    void SetIcon(const QIcon& icon);
    void SetToolTip(const QString& toolTip);

    // The item's name on the bus, as registered with the watcher.
    const QString& ServiceName() const { return serviceName_; }

    QString Category() const { return QStringLiteral("Hardware"); }
    QString Id() const;
    QString Title() const { return toolTip_; } // what the icon says of itself
    QString Status() const { return QStringLiteral("Active"); }
    QString IconName() const { return {}; } // the pictures say it all
    sni::IconPixmaps IconPixmap() const { return pixmaps_; }
    sni::ToolTip ToolTip() const;
    bool ItemIsMenu() const { return false; } // a click activates; the menu is the program's

public slots:
    // What the panel asks, at the screen position of the click (unused: the program pops its
    // menu up at the mouse).
    void Activate(int x, int y);
    void SecondaryActivate(int x, int y);
    void ContextMenu(int x, int y);
    void Scroll(int delta, const QString& orientation);

signals:
    void NewIcon();
    void NewTitle();
    void NewToolTip();

private:
    QString connectionName_;
    QString serviceName_;
    sni::IconPixmaps pixmaps_;
    QString toolTip_;
    Activation activated_;
};

} // namespace platform
