// The Qt notification area on Qt's offscreen platform: icons come and go by (window, id) as the
// shell's do, the tip ends at its NUL, and an activation reaches the window as its callback
// message with the mouse message number.

#include "QtNotificationArea.h"
#include "OffscreenArguments.h"
#include "SentMessage.h"
#include "SysTray.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QSystemTrayIcon>

#include <tuple>
#include <vector>

namespace {

using platform::QtNotificationArea;

using Message = testsupport::SentMessage;

// Every test starts with one image added to the area and a record for window 42 built from it; no
// icon is shown until a test sends NIM_ADD.
class QtNotificationAreaTest : public testing::Test {
protected:
    QSystemTrayIcon* OnlyIcon()
    {
        const auto icons = area.findChildren<QSystemTrayIcon*>();
        // Gives null unless there is exactly one tray icon, so a missing or a duplicate icon fails
        // the ASSERT_NE that follows.
        return icons.size() == 1 ? icons.front() : nullptr;
    }

    std::vector<Message> received;
    // Keeps each message the area sends back, in order, for the tests to compare with what they
    // expect.
    QtNotificationArea area{[this](HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
        received.push_back({hWnd, uMsg, wParam, lParam});
    }};
    // Members are built in declaration order, so area exists before AddIcon is called here and
    // icon before record uses it.
    HICON icon = area.AddIcon(QIcon(QPixmap(16, 16)));
    NOTIFYICONDATA record = TrayIconRecordFor(42, icon);
};

TEST_F(QtNotificationAreaTest, AddShowsTheIconWithItsTipAndDeleteRemovesIt)
{
    ASSERT_EQ(area.Shell_NotifyIconA(NIM_ADD, &record), TRUE);
    QSystemTrayIcon* trayIcon = OnlyIcon();
    ASSERT_NE(trayIcon, nullptr);
    EXPECT_EQ(trayIcon->toolTip(), "KEMRO Quillaro v1.0");
    EXPECT_FALSE(trayIcon->icon().isNull());
    EXPECT_TRUE(trayIcon->isVisible());

    // The same window and id cannot be added twice.
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_ADD, &record), FALSE); // already there
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_DELETE, &record), TRUE);
    EXPECT_EQ(area.findChildren<QSystemTrayIcon*>().size(), 0);
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_DELETE, &record), FALSE); // nothing left to remove
}

TEST_F(QtNotificationAreaTest, RefusesARecordOfAnotherSize)
{
    // A size other than the record's own is refused, as is a null record, and neither adds an
    // icon.
    record.cbSize = 504;
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_ADD, &record), FALSE);
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_ADD, nullptr), FALSE);
    EXPECT_EQ(area.findChildren<QSystemTrayIcon*>().size(), 0);
}

TEST_F(QtNotificationAreaTest, TheZeroRecordRemovesNothing)
{
    ASSERT_EQ(area.Shell_NotifyIconA(NIM_ADD, &record), TRUE);
    // The zero record names window 0 and id 0, which match no icon, so the icon added for window
    // 42 stays.
    const NOTIFYICONDATA zero{};
    EXPECT_EQ(area.Shell_NotifyIconA(NIM_DELETE, &zero), FALSE);
    EXPECT_NE(OnlyIcon(), nullptr);
}

TEST_F(QtNotificationAreaTest, ClicksComeBackAsTheCallbackMessage)
{
    ASSERT_EQ(area.Shell_NotifyIconA(NIM_ADD, &record), TRUE);
    QSystemTrayIcon* trayIcon = OnlyIcon();
    ASSERT_NE(trayIcon, nullptr);
    // Emitting activated stands in for a click on the offscreen platform; four reasons go in but
    // three messages are expected, so one of the reasons sends nothing.
    for (const auto reason : {QSystemTrayIcon::Trigger, QSystemTrayIcon::DoubleClick,
                              QSystemTrayIcon::Context, QSystemTrayIcon::Unknown})
        emit trayIcon->activated(reason);
    EXPECT_EQ(received, (std::vector<Message>{{42, kTrayIconMessage, 1, 514},
                                              {42, kTrayIconMessage, 1, 515},
                                              {42, kTrayIconMessage, 1, 517}}));
}

TEST_F(QtNotificationAreaTest, ModifyWithoutMessageStopsTheCallbacks)
{
    ASSERT_EQ(area.Shell_NotifyIconA(NIM_ADD, &record), TRUE);
    // With only NIF_TIP in the flags the modify drops the callback message while changing the tip,
    // so the activation below sends nothing.
    record.uFlags = NIF_TIP;
    std::strcpy(record.szTip, "other");
    ASSERT_EQ(area.Shell_NotifyIconA(NIM_MODIFY, &record), TRUE);
    QSystemTrayIcon* trayIcon = OnlyIcon();
    ASSERT_NE(trayIcon, nullptr);
    EXPECT_EQ(trayIcon->toolTip(), "other");
    emit trayIcon->activated(QSystemTrayIcon::Trigger);
    EXPECT_TRUE(received.empty());
}

} // namespace

int main(int argc, char** argv)
{
    testsupport::OffscreenArguments qt(argv[0]);
    // Qt gets an argument list of its own built from the program name, leaving the real command
    // line whole for InitGoogleTest.
    QApplication app(qt.argc, qt.argv);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
