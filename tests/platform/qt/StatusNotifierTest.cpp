// The notification area on a session bus of the test's own (a dbus-daemon started for this
// process), against a stand-in StatusNotifierWatcher whose host the test registers: the icon is
// an item while a watcher is there and Qt's docked icon while there is none, moving as watchers
// come and go; the notification area counts as available only once a host shows the items; the
// panel's clicks reach the window as the callback message. Also the item's pictures as bytes.

#include "OffscreenArguments.h"
#include "QtNotificationArea.h"
#include "SentMessage.h"
#include "StatusNotifierTypes.h"
#include "SysTray.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCall>
#include <QDBusReply>
#include <QDBusVariant>
#include <QImage>
#include <QPixmap>
#include <QStringList>
#include <QSystemTrayIcon>
#include <QTest>
#include <QThread>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace {

// Stands in for a panel's StatusNotifierWatcher: keeps the items registered with it and says
// whether a host has registered. It answers from a thread of its own, as a watcher in another
// process does, so that the notification area's blocking questions get their answers.
class WatcherObject final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.kde.StatusNotifierWatcher")
    Q_PROPERTY(bool IsStatusNotifierHostRegistered READ IsStatusNotifierHostRegistered)

public:
    bool IsStatusNotifierHostRegistered() const { return host_; }
    void RegisterHost()
    {
        host_ = true;
        emit StatusNotifierHostRegistered();
    }
    QStringList Items() const { return items_; }

public slots:
    void RegisterStatusNotifierItem(const QString& service) { items_.append(service); }

signals:
    void StatusNotifierHostRegistered();

private:
    bool host_ = false;
    QStringList items_;
};

class FakeWatcher {
public:
    explicit FakeWatcher(const QString& connectionName)
        : connectionName_(connectionName),
          bus_(QDBusConnection::connectToBus(QDBusConnection::SessionBus, connectionName))
    {
        thread_.start();
        inThread_.moveToThread(&thread_);
        InWatcherThread([this] {
            object_ = std::make_unique<WatcherObject>();
            bus_.registerObject(platform::kWatcherPath, object_.get(),
                                QDBusConnection::ExportAllContents);
        });
        bus_.registerService(platform::kWatcherService);
    }
    // The watcher leaves the bus, as a panel that ends does.
    ~FakeWatcher()
    {
        QDBusConnection::disconnectFromBus(connectionName_);
        InWatcherThread([this] { object_.reset(); });
        thread_.quit();
        thread_.wait();
    }
    FakeWatcher(const FakeWatcher&) = delete;
    FakeWatcher& operator=(const FakeWatcher&) = delete;

    void RegisterHost()
    {
        InWatcherThread([this] { object_->RegisterHost(); });
    }
    QStringList Items()
    {
        QStringList items;
        InWatcherThread([&] { items = object_->Items(); });
        return items;
    }

private:
    void InWatcherThread(const std::function<void()>& work)
    {
        QMetaObject::invokeMethod(&inThread_, work, Qt::BlockingQueuedConnection);
    }

    QString connectionName_;
    QDBusConnection bus_;
    QThread thread_;
    QObject inThread_; // runs work in the watcher's thread
    std::unique_ptr<WatcherObject> object_;
};

using Message = testsupport::SentMessage;

class StatusNotifierTest : public testing::Test {
protected:
    void StartWatcher(bool withHost)
    {
        watcher =
            std::make_unique<FakeWatcher>(QStringLiteral("watcher-%1").arg(++watchersStarted));
        if (withHost)
            watcher->RegisterHost();
    }

    qsizetype DockedIcons() { return area->findChildren<QSystemTrayIcon*>().size(); }
    bool WaitFor(const std::function<bool()>& condition)
    {
        return QTest::qWaitFor(condition, 5000);
    }

    // Calls the registered item as a panel does; the item answers from this thread's events.
    QDBusMessage CallItem(const QString& interface, const QString& method,
                          const QVariantList& arguments)
    {
        QDBusMessage call = QDBusMessage::createMethodCall(
            watcher->Items().back(), QStringLiteral("/StatusNotifierItem"), interface, method);
        call.setArguments(arguments);
        QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call);
        WaitFor([&] { return pending.isFinished(); });
        return pending.reply();
    }

    int watchersStarted = 0;
    std::unique_ptr<FakeWatcher> watcher;
    std::vector<Message> received;
    std::unique_ptr<platform::QtNotificationArea> area;
    NOTIFYICONDATA record{};

    void MakeAreaWithIcon()
    {
        area = std::make_unique<platform::QtNotificationArea>(
            [this](HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
                received.push_back({hWnd, uMsg, wParam, lParam});
            });
        record = TrayIconRecordFor(42, area->AddIcon(QIcon(QPixmap(16, 16))));
        ASSERT_EQ(area->Shell_NotifyIconA(NIM_ADD, &record), TRUE);
    }
};

TEST_F(StatusNotifierTest, WithAWatcherTheIconIsAnItemThatThePanelCanClick)
{
    StartWatcher(true);
    MakeAreaWithIcon();
    ASSERT_TRUE(WaitFor([&] { return watcher->Items().size() == 1; }));
    EXPECT_EQ(DockedIcons(), 0);
    EXPECT_TRUE(area->IsAvailable());

    const QDBusMessage tip =
        CallItem(QStringLiteral("org.freedesktop.DBus.Properties"), QStringLiteral("Get"),
                 {QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("ToolTip")});
    ASSERT_EQ(tip.type(), QDBusMessage::ReplyMessage) << tip.errorMessage().toStdString();
    platform::sni::ToolTip toolTip;
    tip.arguments().front().value<QDBusVariant>().variant().value<QDBusArgument>() >> toolTip;
    EXPECT_EQ(toolTip.Title, "KEMRO Quillaro v1.0");

    for (const char* method : {"Activate", "ContextMenu", "SecondaryActivate"})
        CallItem(QStringLiteral("org.kde.StatusNotifierItem"), QString::fromLatin1(method), {3, 4});
    EXPECT_EQ(received, (std::vector<Message>{{42, kTrayIconMessage, 1, WM_LBUTTONUP},
                                              {42, kTrayIconMessage, 1, WM_RBUTTONUP},
                                              {42, kTrayIconMessage, 1, WM_MBUTTONUP}}));

    // Removing the icon takes the item off the bus.
    const QString item = watcher->Items().back();
    ASSERT_EQ(area->Shell_NotifyIconA(NIM_DELETE, &record), TRUE);
    EXPECT_TRUE(WaitFor([&] {
        return !QDBusConnection::sessionBus().interface()->isServiceRegistered(item).value();
    }));
}

TEST_F(StatusNotifierTest, TheIconFollowsWatchersAsTheyComeAndGo)
{
    MakeAreaWithIcon();
    EXPECT_EQ(DockedIcons(), 1);

    // A watcher that no panel reads yet takes the item, but nothing shows it: the window must
    // not hide in it.
    StartWatcher(false);
    ASSERT_TRUE(WaitFor([&] { return watcher->Items().size() == 1; }));
    EXPECT_EQ(DockedIcons(), 0);
    EXPECT_FALSE(area->IsAvailable());
    watcher->RegisterHost();
    EXPECT_TRUE(WaitFor([&] { return area->IsAvailable(); }));

    // The panel goes: Qt's icon again, ready to dock.
    watcher.reset();
    ASSERT_TRUE(WaitFor([&] { return DockedIcons() == 1; }));

    // A new panel knows nothing of the items before: the icon registers with it anew, tip and
    // all, and its clicks still come back.
    StartWatcher(true);
    ASSERT_TRUE(WaitFor([&] { return watcher->Items().size() == 1; }));
    EXPECT_EQ(DockedIcons(), 0);
    CallItem(QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"), {0, 0});
    EXPECT_EQ(received, (std::vector<Message>{{42, kTrayIconMessage, 1, WM_LBUTTONUP}}));
}

// Panels draw the pictures from bytes in network order: alpha, red, green, blue.
TEST(StatusNotifierPixmapsTest, PixelsAreArgbInNetworkByteOrderAtEachSize)
{
    QImage image(64, 64, QImage::Format_ARGB32);
    image.fill(qRgba(0x11, 0x22, 0x33, 0xff));
    const auto pixmaps = platform::sni::PixmapsOf(QIcon(QPixmap::fromImage(image)));
    std::vector<int> sizes;
    for (const auto& pixmap : pixmaps) {
        sizes.push_back(pixmap.Width);
        EXPECT_EQ(pixmap.Height, pixmap.Width);
        ASSERT_EQ(pixmap.Argb.size(), pixmap.Width * pixmap.Height * 4);
        EXPECT_EQ(pixmap.Argb.left(4), QByteArray("\xff\x11\x22\x33", 4));
    }
    EXPECT_EQ(sizes, (std::vector<int>{16, 22, 24, 32, 48, 64}));
}

// A dbus-daemon for this process alone, its address in the environment before Qt first looks.
class PrivateSessionBus {
public:
    PrivateSessionBus()
    {
        FILE* daemon = ::popen("dbus-daemon --session --fork --nopidfile --print-address=1 "
                               "--print-pid=1",
                               "r");
        char address[512] = {};
        char pid[32] = {};
        if (daemon == nullptr || std::fgets(address, sizeof address, daemon) == nullptr ||
            std::fgets(pid, sizeof pid, daemon) == nullptr) {
            std::fprintf(stderr, "cannot start dbus-daemon\n");
            std::exit(1);
        }
        ::pclose(daemon);
        std::string line = address;
        line.erase(line.find_last_not_of('\n') + 1);
        ::setenv("DBUS_SESSION_BUS_ADDRESS", line.c_str(), 1);
        pid_ = std::atoi(pid);
    }
    ~PrivateSessionBus() { ::kill(pid_, SIGTERM); }
    PrivateSessionBus(const PrivateSessionBus&) = delete;
    PrivateSessionBus& operator=(const PrivateSessionBus&) = delete;

private:
    pid_t pid_ = 0;
};

} // namespace

int main(int argc, char** argv)
{
    const PrivateSessionBus bus;
    testsupport::OffscreenArguments qt(argv[0]);
    QApplication app(qt.argc, qt.argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

#include "StatusNotifierTest.moc"
