#pragma once
// The notification area of a Linux desktop through QSystemTrayIcon, which speaks both the XEmbed
// tray protocol and StatusNotifierItem.

#include "NotifyIcon.h"

#include <QIcon>
#include <QObject>
#include <QSystemTrayIcon>

#include <map>
#include <memory>
#include <utility>

namespace platform {

// The mouse message an icon activation stands for; 0 for none.
UINT MouseMessageFor(QSystemTrayIcon::ActivationReason reason);

class QtNotificationArea final : public QObject, public NotificationArea {
public:
    explicit QtNotificationArea(WindowMessageSink sink, QObject* parent = nullptr);

    // Makes an icon known under a handle that records can then name in hIcon.
    HICON AddIcon(const QIcon& icon);

    BOOL Shell_NotifyIconA(DWORD dwMessage, const NOTIFYICONDATA* lpData) override;
    bool IsAvailable() const override;

private:
    using IconKey = std::pair<HWND, UINT>;

    BOOL Add(const NOTIFYICONDATA& data);
    BOOL Modify(const NOTIFYICONDATA& data);
    BOOL Delete(const NOTIFYICONDATA& data);
    void Apply(QSystemTrayIcon& trayIcon, const NOTIFYICONDATA& data);

    WindowMessageSink sink_;
    std::map<HICON, QIcon> icons_;
    std::map<IconKey, std::unique_ptr<QSystemTrayIcon>> trayIcons_;
};

} // namespace platform
