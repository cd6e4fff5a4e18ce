// The window's life: loading shows it, unloading ends it after a pending save, the popup
// menu's items, and the timers as designed.

#include "FakeWorld.h"
#include "Form1.h"

#include <gtest/gtest.h>

namespace {

class LifecycleTest : public testing::Test {
protected:
    FakeWorld world;
    Form1 form{world.Services()};
    Form1State& state = form.State();
};

TEST_F(LifecycleTest, AFirstStartLeavesTheWindowOnTheScreen)
{
    EXPECT_FALSE(state.Loaded);
    EXPECT_FALSE(state.Visible);
    form.Form_Load();
    EXPECT_TRUE(state.Loaded);
    EXPECT_TRUE(state.Visible);
    EXPECT_EQ(state.WindowState, FormWindowState::Normal);
}

TEST_F(LifecycleTest, UnloadRunsThePendingSaveFirst)
{
    form.Form_Load();
    state.Timer1.Enabled = true; // a slider move is waiting to be saved
    form.Unload();
    EXPECT_FALSE(state.Timer1.Enabled);
    EXPECT_FALSE(state.Loaded);
    EXPECT_FALSE(state.Visible);
}

TEST_F(LifecycleTest, ExitUnloadsAndRestoreShowsTheWindowAtNormalSize)
{
    form.Form_Load();
    state.Visible = false;
    state.WindowState = FormWindowState::Minimized;
    form.Handle(MenuChosen(state.mPopupSys.Items[0]));
    EXPECT_TRUE(state.Visible);
    EXPECT_EQ(state.WindowState, FormWindowState::Normal);

    form.Handle(MenuChosen(state.mPopupSys.Items[1]));
    EXPECT_FALSE(state.Loaded);
}

// A tick that was due when the timer stopped raises nothing: here the pending save.
TEST_F(LifecycleTest, AStoppedTimerRaisesNothing)
{
    form.Form_Load();
    form.Handle(ValueChanged(state.Slider1, 15)); // a save waits in Timer1
    const int writes = world.files.Writes;
    state.Timer1.Enabled = false;
    form.Handle(TimerElapsed(state.Timer1));
    EXPECT_EQ(world.files.Writes, writes);
    state.Timer1.Enabled = true;
    form.Handle(TimerElapsed(state.Timer1));
    EXPECT_FALSE(state.Timer1.Enabled);
    EXPECT_EQ(world.files.Writes, writes + 1);
}

TEST(Form1Design, TimersAndThePopupMenuAsDesigned)
{
    const Form1State form;
    struct Expected {
        const Control& timer;
        int interval;
        bool enabled;
    };
    for (const auto& [timer, interval, enabled] :
         {Expected{form.Timer1, 5000, false}, Expected{form.Timer2, 10000, true},
          Expected{form.Timer3, 10, true}, Expected{form.Timer4, 60000, false}}) {
        SCOPED_TRACE(timer.Name);
        EXPECT_EQ(timer.Kind, ControlKind::Timer);
        EXPECT_EQ(timer.Interval, interval);
        EXPECT_EQ(timer.Enabled, enabled);
    }
    EXPECT_EQ(form.mPopupSys.Caption, "&SysTray");
    EXPECT_FALSE(form.mPopupSys.Visible);
    ASSERT_EQ(form.mPopupSys.Items.size(), 2u);
    EXPECT_EQ(form.mPopupSys.Items[0].Caption, "&Restore");
    EXPECT_EQ(form.mPopupSys.Items[1].Caption, "&Exit");
}

} // namespace
