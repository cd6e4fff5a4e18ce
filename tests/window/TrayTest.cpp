// The notification-area icon and the window's states: the icon's record, its clicks, the menu,
// minimising, and the way out.

#include "MonitoringFixture.h"
#include "SysTray.h"

#include <cstring>

namespace {

class TrayTest : public MonitoringTest {
protected:
    // A start with a state file: the window ends hidden in the notification area.
    void StartHidden() { LoadWith(Lines({" 1 ", " 30 ", " 1 ", " 0 ", " 0 "})); }
};

TEST_F(TrayTest, TheIconIsAddedWithTheWindowsHandleIconAndTip)
{
    StartHidden();
    ASSERT_EQ(world.tray.Calls.size(), 1u);
    const auto& [message, record] = world.tray.Calls[0];
    EXPECT_EQ(message, NIM_ADD);
    EXPECT_EQ(record.cbSize, NOTIFYICONDATA_RECORD_SIZE); // 88 bytes, the 32-bit layout, on Linux
    EXPECT_EQ(record.hWnd, FakeWindowCalls::kHandle);
    EXPECT_EQ(record.uID, 1u);
    EXPECT_EQ(record.uFlags, NIF_MESSAGE | NIF_ICON | NIF_TIP);
    EXPECT_EQ(record.uCallbackMessage, kTrayIconMessage);
    EXPECT_EQ(record.hIcon, FakeWindowCalls::kIcon);
    EXPECT_STREQ(record.szTip, "KEMRO Quillaro v1.0");
}

struct ClickCase {
    LPARAM message;
    bool shown;
    int popups;
};

class TrayClickTest : public TrayTest, public testing::WithParamInterface<ClickCase> {};

TEST_P(TrayClickTest, Acts)
{
    StartHidden();
    form.NotifyIconCallback(GetParam().message);
    EXPECT_EQ(state.Visible, GetParam().shown);
    EXPECT_EQ(world.window.popups.size(), static_cast<std::size_t>(GetParam().popups));
    // Whatever is shown or opened comes to the front first.
    const bool acted = GetParam().shown || GetParam().popups > 0;
    EXPECT_EQ(world.window.foreground,
              acted ? std::vector<HWND>{FakeWindowCalls::kHandle} : std::vector<HWND>{});
}

INSTANTIATE_TEST_SUITE_P(Messages, TrayClickTest,
                         testing::Values(ClickCase{514, true, 0},   // left button released
                                         ClickCase{515, true, 0},   // left double click
                                         ClickCase{517, false, 1},  // right button released
                                         ClickCase{512, false, 0},  // a move over the icon
                                         ClickCase{513, false, 0},  // left button pressed
                                         ClickCase{516, false, 0}), // right button pressed
                         [](const auto& test) { return std::to_string(test.param.message); });

TEST_F(TrayTest, TheMenuIsThePopupMenu)
{
    StartHidden();
    form.NotifyIconCallback(WM_RBUTTONUP);
    EXPECT_EQ(world.window.popups, std::vector<std::string>{"mPopupSys"});
}

TEST_F(TrayTest, MinimisingHidesAndAClickBringsTheWindowBackAtNormalSize)
{
    form.Form_Load(); // first start: shown
    form.ChangeWindowState(FormWindowState::Minimized);
    EXPECT_FALSE(state.Visible);
    EXPECT_EQ(world.tray.IconsShown, 1);

    form.NotifyIconCallback(WM_LBUTTONUP);
    EXPECT_TRUE(state.Visible);
    EXPECT_EQ(state.WindowState, FormWindowState::Normal);
}

TEST_F(TrayTest, WithoutANotificationAreaTheWindowIsNeverHidden)
{
    world.tray.Available = false;
    StartHidden();
    EXPECT_TRUE(state.Visible);
    EXPECT_TRUE(state.ShowInTaskbar); // the taskbar is then the way back

    form.ChangeWindowState(FormWindowState::Minimized);
    EXPECT_TRUE(state.Visible);
    EXPECT_EQ(state.WindowState, FormWindowState::Minimized);
}

// The panel that shows the icon ends while the window hides in it: the window comes back on the
// screen and into the taskbar. When the panel returns, the window stays; minimising hides it in
// the icon again.
TEST_F(TrayTest, WhenTheNotificationAreaGoesAHiddenWindowComesBack)
{
    StartHidden();
    ASSERT_FALSE(state.Visible);
    ASSERT_FALSE(state.ShowInTaskbar);

    world.tray.Available = false;
    form.NotificationAreaChanged();
    EXPECT_TRUE(state.Visible);
    EXPECT_TRUE(state.ShowInTaskbar);
    EXPECT_EQ(state.WindowState, FormWindowState::Normal);

    world.tray.Available = true;
    form.NotificationAreaChanged();
    EXPECT_TRUE(state.Visible);
    form.ChangeWindowState(FormWindowState::Minimized);
    EXPECT_FALSE(state.Visible);
    EXPECT_FALSE(state.ShowInTaskbar);
}

// A minimised window with no taskbar button would be as lost as a hidden one.
TEST_F(TrayTest, WhenTheNotificationAreaGoesAShownWindowGetsItsTaskbarButton)
{
    form.Form_Load(); // first start: shown, no taskbar button while the icon is there
    state.ShowInTaskbar = false;
    world.tray.Available = false;
    form.NotificationAreaChanged();
    EXPECT_TRUE(state.Visible);
    EXPECT_TRUE(state.ShowInTaskbar);
}

TEST_F(TrayTest, ExitRemovesTheIconWithTheRecordItWasAddedWith)
{
    StartHidden();
    form.NotifyIconCallback(WM_RBUTTONUP);
    form.Handle(MenuChosen(state.mPopupSys.Items[1]));
    EXPECT_FALSE(state.Loaded);
    EXPECT_FALSE(state.Visible); // ended without being shown
    ASSERT_EQ(world.tray.Calls.size(), 2u);
    EXPECT_EQ(world.tray.Calls[1].message, NIM_DELETE);
    EXPECT_EQ(std::memcmp(&world.tray.Calls[1].record, &world.tray.Calls[0].record,
                          sizeof(NOTIFYICONDATA)),
              0);
    EXPECT_EQ(world.tray.IconsShown, 0);
}

TEST_F(TrayTest, RestoreFromTheMenuShowsTheWindow)
{
    StartHidden();
    form.Handle(MenuChosen(state.mPopupSys.Items[0]));
    EXPECT_TRUE(state.Visible);
    EXPECT_EQ(world.window.foreground, std::vector<HWND>{FakeWindowCalls::kHandle});
}

TEST_F(TrayTest, ClosingRunsThePendingSaveBeforeTheIconGoes)
{
    StartHidden();
    form.NotifyIconCallback(WM_LBUTTONUP);
    form.Handle(ValueChanged(state.Slider1, 45));
    form.Unload();
    EXPECT_EQ(StateFile().substr(0, 10), " 1 \r\n 45 \r");
    EXPECT_EQ(world.tray.Calls.back().message, NIM_DELETE);
}

} // namespace
