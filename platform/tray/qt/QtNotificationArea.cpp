/*
 * Keeps the Shell_NotifyIconA records on a Linux desktop. Each (hWnd, uID) pair becomes a TrayIcon
 * in trayIcons_, which Add, Modify and Delete change through Apply. Show presents it as a
 * StatusNotifierItem while the session bus has a watcher, and otherwise as a QSystemTrayIcon.
 * Clicks from either come back to Activated, which turns the reason into a mouse message for the
 * sink as the shell would. When the watcher comes or goes, WatcherChanged rebuilds how every icon
 * is shown.
 */
#include "QtNotificationArea.h"

#include <cstring>

namespace platform {

UINT MouseMessageFor(QSystemTrayIcon::ActivationReason reason)
{
    switch (reason) {
    case QSystemTrayIcon::Trigger:
        return WM_LBUTTONUP;
    case QSystemTrayIcon::DoubleClick:
        return WM_LBUTTONDBLCLK;
    case QSystemTrayIcon::Context:
        return WM_RBUTTONUP;
    case QSystemTrayIcon::MiddleClick:
        return WM_MBUTTONUP;
    case QSystemTrayIcon::Unknown:
        break;
    }
    return 0;
}

QtNotificationArea::QtNotificationArea(WindowMessageSink sink,
                                       std::function<void()> availabilityChanged, QObject* parent)
    : QObject(parent), sink_(std::move(sink)),
      watch_([this] { WatcherChanged(); }, std::move(availabilityChanged))
{
}

HICON QtNotificationArea::AddIcon(const QIcon& icon)
{
    // Handles count up from 1 in the order icons are added, so a zero hIcon never names one and
    // gives an empty icon.
    const auto handle = static_cast<HICON>(icons_.size() + 1);
    icons_.emplace(handle, icon);
    return handle;
}

bool QtNotificationArea::IsAvailable() const
{
    if (watch_.WatcherPresent())
        return watch_.HostPresent();
    return QSystemTrayIcon::isSystemTrayAvailable();
}

BOOL QtNotificationArea::Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData)
{
    if (lpData == nullptr || lpData->cbSize != sizeof(NOTIFYICONDATA))
        return FALSE;
    switch (dwMessage) {
    case NIM_ADD:
        return Add(*lpData);
    case NIM_MODIFY:
        return Modify(*lpData);
    case NIM_DELETE:
        return Delete(*lpData);
    default:
        return FALSE;
    }
}

BOOL QtNotificationArea::Add(const NOTIFYICONDATA& data)
{
    const IconKey key{data.hWnd, data.uID};
    // A second NIM_ADD for the same (hWnd, uID) fails and leaves the existing icon as it was.
    const auto [added, isNew] = trayIcons_.try_emplace(key);
    if (!isNew)
        return FALSE;
    Apply(added->second, data);
    Show(key, added->second);
    return TRUE;
}

BOOL QtNotificationArea::Modify(const NOTIFYICONDATA& data)
{
    const auto found = trayIcons_.find({data.hWnd, data.uID});
    if (found == trayIcons_.end())
        return FALSE;
    Apply(found->second, data);
    Show(found->first, found->second);
    return TRUE;
}

BOOL QtNotificationArea::Delete(const NOTIFYICONDATA& data)
{
    // Erasing the entry destroys whichever of Item or Docked shows it.
    return trayIcons_.erase({data.hWnd, data.uID}) == 1 ? TRUE : FALSE;
}

void QtNotificationArea::Apply(TrayIcon& trayIcon, const NOTIFYICONDATA& data) const
{
    if (data.uFlags & NIF_ICON) {
        const auto icon = icons_.find(data.hIcon);
        trayIcon.Icon = icon != icons_.end() ? icon->second : QIcon();
    }
    if (data.uFlags & NIF_TIP) {
        // The shell shows the tip up to its NUL, and never more than the field holds.
        const auto length = ::strnlen(data.szTip, sizeof(data.szTip) - 1);
        trayIcon.Tip = QString::fromLatin1(data.szTip, static_cast<qsizetype>(length));
    }
    // Unlike the icon and tip, the callback message is reset by every record: a NIM_MODIFY without
    // NIF_MESSAGE stops clicks from reaching the window.
    trayIcon.CallbackMessage =
        (data.uFlags & NIF_MESSAGE) ? std::optional(data.uCallbackMessage) : std::nullopt;
}

void QtNotificationArea::Show(const IconKey& key, TrayIcon& trayIcon)
{
    const auto activated = [this, key](QSystemTrayIcon::ActivationReason reason) {
        Activated(key, reason);
    };
    // Only one of Item and Docked exists at a time, and the other is destroyed here when the
    // session changes.
    if (watch_.WatcherPresent()) {
        trayIcon.Docked.reset();
        if (trayIcon.Item == nullptr) {
            trayIcon.Item =
                std::make_unique<StatusNotifierItem>(trayIcon.Icon, trayIcon.Tip, activated);
        } else {
            trayIcon.Item->SetIcon(trayIcon.Icon);
            trayIcon.Item->SetToolTip(trayIcon.Tip);
        }
        return;
    }
    trayIcon.Item.reset();
    if (trayIcon.Docked == nullptr) {
        trayIcon.Docked = std::make_unique<QSystemTrayIcon>(this);
        connect(trayIcon.Docked.get(), &QSystemTrayIcon::activated, this, activated);
    }
    trayIcon.Docked->setIcon(trayIcon.Icon);
    trayIcon.Docked->setToolTip(trayIcon.Tip);
    // Shown even without a tray: the icon docks as soon as one starts.
    trayIcon.Docked->show();
}

void QtNotificationArea::Activated(const IconKey& key, QSystemTrayIcon::ActivationReason reason)
{
    const auto found = trayIcons_.find(key);
    // A click can still arrive for an icon deleted since, or for one with no callback message.
    // Both are dropped, as are reasons with no mouse message.
    if (found == trayIcons_.end() || !found->second.CallbackMessage)
        return;
    if (const UINT mouse = MouseMessageFor(reason); mouse != 0)
        sink_(key.first, *found->second.CallbackMessage, key.second, static_cast<LPARAM>(mouse));
}

void QtNotificationArea::WatcherChanged()
{
    for (auto& [key, trayIcon] : trayIcons_) {
        // Resetting the item first makes Show build a new one, which registers with the new
        // watcher rather than just updating the old one.
        trayIcon.Item.reset();
        Show(key, trayIcon);
    }
}

} // namespace platform
