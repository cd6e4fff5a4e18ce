#pragma once
// The notification area of a Linux desktop. Panels show icons in one of two ways: as
// StatusNotifierItems registered on the session bus (KDE Plasma, GNOME's AppIndicator extension,
// Wayland panels) or as windows docked into an XEmbed tray (the classic X desktops). Each icon is
// a StatusNotifierItem while the session bus has a watcher to register it with, else a
// QSystemTrayIcon, and moves between the two as panels come and go.
//
// Qt 6.4 would speak StatusNotifierItem itself, but decides once per process, at its first icon,
// which of the two it speaks: an icon made before the panel's watcher started (at login the
// autostart races the panel) would stay an XEmbed icon with no tray to dock in for the rest of
// the run. So the StatusNotifierItem is our own, and a QSystemTrayIcon is made only while there
// is no watcher, when Qt chooses XEmbed; it docks as soon as an XEmbed tray starts.

#include "NotifyIcon.h"
#include "StatusNotifierItem.h"
#include "StatusNotifierWatch.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <QSystemTrayIcon>

#include <map>
#include <memory>
#include <optional>
#include <utility>

namespace platform {

// The mouse message an icon activation stands for; 0 for none.
UINT MouseMessageFor(QSystemTrayIcon::ActivationReason reason);

class QtNotificationArea final : public QObject, public NotificationArea {
public:
    // `availabilityChanged` runs whenever a panel that shows the icons may have come or gone:
    // IsAvailable then tells.
    explicit QtNotificationArea(WindowMessageSink sink,
                                std::function<void()> availabilityChanged = {},
                                QObject* parent = nullptr);

    // Makes an icon known under a handle that records can then name in hIcon.
    HICON AddIcon(const QIcon& icon);

    BOOL Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) override;
    // A panel shows the icons: a StatusNotifierItem host, or an XEmbed tray while the session
    // has no watcher (with one, the icons are items, which an XEmbed tray cannot show).
    bool IsAvailable() const override;

private:
    using IconKey = std::pair<HWND, UINT>;

    // An icon as its records have set it, and what shows it: one of Item and Docked.
    struct TrayIcon {
        QIcon Icon;
        QString Tip;
        std::optional<UINT> CallbackMessage; // none: clicks on the icon go nowhere
        std::unique_ptr<StatusNotifierItem> Item;
        std::unique_ptr<QSystemTrayIcon> Docked;
    };

    BOOL Add(const NOTIFYICONDATA& data);
    BOOL Modify(const NOTIFYICONDATA& data);
    BOOL Delete(const NOTIFYICONDATA& data);
    void Apply(TrayIcon& trayIcon, const NOTIFYICONDATA& data) const;
    // Shows the icon as the session allows now, updating what already shows it.
    void Show(const IconKey& key, TrayIcon& trayIcon);
    void Activated(const IconKey& key, QSystemTrayIcon::ActivationReason reason);
    // The items of a watcher that went are gone with it: every icon is shown anew.
    void WatcherChanged();

    WindowMessageSink sink_;
    std::map<HICON, QIcon> icons_;
    std::map<IconKey, TrayIcon> trayIcons_;
    StatusNotifierWatch watch_;
};

} // namespace platform
