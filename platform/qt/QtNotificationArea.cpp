/*
 * Plays the shell's notification-icon calls on QSystemTrayIcon. Icons are first registered with
 * AddIcon, and records then name them in hIcon. Shell_NotifyIconA checks a record and dispatches
 * it to Add, Modify or Delete, which keep one tray icon per (hWnd, uID) pair. Apply copies the
 * flagged fields onto a tray icon. When a callback message is given, Apply also routes each
 * activation to the sink as that message, with uID and the mouse message the activation stands
 * for.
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
    // Unknown, and any reason not listed, gives 0, and the activation handler drops a 0.
    return 0;
}

QtNotificationArea::QtNotificationArea(WindowMessageSink sink, QObject* parent)
    : QObject(parent), sink_(std::move(sink))
{
}

HICON QtNotificationArea::AddIcon(const QIcon& icon)
{
    // icons_ only grows, so size + 1 is a handle not yet in use and never 0: the first icon gets
    // 1, the second 2.
    const auto handle = static_cast<HICON>(icons_.size() + 1);
    icons_.emplace(handle, icon);
    return handle;
}

bool QtNotificationArea::IsAvailable() const
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

BOOL QtNotificationArea::Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData)
{
    // A record of any other size is refused rather than read as this layout.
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
    if (trayIcons_.contains(key))
        return FALSE;
    auto trayIcon = std::make_unique<QSystemTrayIcon>(this);
    Apply(*trayIcon, data);
    // Shown even without a tray: the icon docks as soon as one starts.
    trayIcon->show();
    trayIcons_.emplace(key, std::move(trayIcon));
    return TRUE;
}

BOOL QtNotificationArea::Modify(const NOTIFYICONDATA& data)
{
    const auto found = trayIcons_.find({data.hWnd, data.uID});
    if (found == trayIcons_.end())
        return FALSE;
    Apply(*found->second, data);
    return TRUE;
}

BOOL QtNotificationArea::Delete(const NOTIFYICONDATA& data)
{
    return trayIcons_.erase({data.hWnd, data.uID}) == 1 ? TRUE : FALSE;
}

void QtNotificationArea::Apply(QSystemTrayIcon& trayIcon, const NOTIFYICONDATA& data)
{
    if (data.uFlags & NIF_ICON) {
        const auto icon = icons_.find(data.hIcon);
        trayIcon.setIcon(icon != icons_.end() ? icon->second : QIcon());
    }
    if (data.uFlags & NIF_TIP) {
        // The shell shows the tip up to its NUL, and never more than the field holds.
        const auto length = ::strnlen(data.szTip, sizeof(data.szTip) - 1);
        trayIcon.setToolTip(QString::fromLatin1(data.szTip, static_cast<qsizetype>(length)));
    }
    // Handlers are dropped on every apply. A Modify without NIF_MESSAGE therefore stops the
    // callbacks, and one with it does not connect a second handler.
    QObject::disconnect(&trayIcon, &QSystemTrayIcon::activated, nullptr, nullptr);
    if (data.uFlags & NIF_MESSAGE) {
        connect(&trayIcon, &QSystemTrayIcon::activated, this,
                [this, hWnd = data.hWnd, uID = data.uID,
                 message = data.uCallbackMessage](QSystemTrayIcon::ActivationReason reason) {
                    if (const UINT mouse = MouseMessageFor(reason); mouse != 0)
                        sink_(hWnd, message, uID, static_cast<LPARAM>(mouse));
                });
    }
}

} // namespace platform
