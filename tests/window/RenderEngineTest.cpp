// The render engine under a recording view, without a display: what is applied and when, which
// timers run, the end of the program, and events that arrive while a message box is open.

#include "RenderEngine.h"
#include "CheckTimer.h"
#include "FakeWorld.h"
#include "Form1.h"
#include "TestDrives.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <ranges>
#include <string>
#include <tuple>
#include <vector>

namespace {

struct AppliedControl {
    Control now;
    std::optional<Control> before;
};

struct RunningTimer {
    int milliseconds;
    bool tickedNow;
    friend bool operator==(const RunningTimer&, const RunningTimer&) = default;
};

// Records what the engine asks of a view.
class RecordingView final : public ViewSurface {
public:
    void ApplyControl(const ControlChange& change) override
    {
        ++depth;
        maxDepth = std::max(maxDepth, depth);
        controls.push_back(
            {change.Now, change.Before ? std::optional(*change.Before) : std::nullopt});
        if (onApply)
            onApply(change.Now);
        --depth;
    }
    void ApplyWindow(const WindowChange& change) override { windows.push_back(change.Now); }
    void StartTimer(TimerId timer, int milliseconds, bool tickNow) override
    {
        timers[Name(timer)] = {milliseconds, tickNow};
    }
    void StopTimer(TimerId timer) override { timers.erase(Name(timer)); }
    void MoveFocus(const Control& control) override { focused.push_back(control.Name); }
    void Quit() override { ++quits; }

    std::string Name(TimerId timer) const { return engine->Timers().at(timer)->Name; }
    std::vector<std::string> AppliedNames() const
    {
        std::vector<std::string> names;
        for (const AppliedControl& applied : controls)
            names.push_back(applied.now.Name);
        return names;
    }

    const RenderEngine* engine = nullptr;
    std::vector<AppliedControl> controls;
    std::vector<Form1Look> windows;
    std::map<std::string, RunningTimer> timers;
    std::vector<std::string> focused; // the controls the focus was moved to, in order
    int quits = 0;
    int depth = 0;
    int maxDepth = 0;
    std::function<void(const Control&)> onApply;
};

class RenderEngineTest : public testing::Test {
protected:
    RenderEngineTest() { view.engine = &engine; }

    // Renders and forgets what the view was asked until now.
    void RenderAfresh()
    {
        engine.Render();
        view.controls.clear();
        view.windows.clear();
    }

    FakeWorld world;
    Form1 form{world.Services()};
    Form1State& state = form.State();
    RecordingView view;
    RenderEngine engine{form, view, TwipsScale(96)};
};

TEST_F(RenderEngineTest, AppliesEveryControlOnceThenOnlyWhatChanged)
{
    engine.Render();
    EXPECT_EQ(view.controls.front().now.Name, "SSTab1"); // the tab pages before what is on them
    ASSERT_EQ(view.windows.size(), 1u);
    // The other tab pages' controls, directly on the page or inside its frames, come when their
    // page is first current: the table (page 1), the settings' check boxes in their frames
    // (page 1), the credits (page 2).
    const auto applied = [this](const std::string& name) {
        return std::ranges::count(view.AppliedNames(), name);
    };
    for (const char* later : {"Text1", "Check1", "Label40"})
        EXPECT_EQ(applied(later), 0) << later;
    engine.Report(ValueChanged(state.SSTab1, 1));
    engine.Report(ValueChanged(state.SSTab1, 2));
    engine.Report(ValueChanged(state.SSTab1, 0));

    // By now every control once, as a first showing, and the tab control at each choice.
    for (const Control* control : state.AllControls()) {
        if (control->Kind != ControlKind::Timer) {
            EXPECT_EQ(applied(control->Name), control == &state.SSTab1 ? 4 : 1) << control->Name;
        }
    }
    for (const AppliedControl& shown : view.controls) {
        EXPECT_EQ(shown.before.has_value(),
                  shown.now.Name == "SSTab1" && &shown != &view.controls[0])
            << shown.now.Name;
    }

    RenderAfresh();
    engine.Render();
    EXPECT_TRUE(view.controls.empty());
    EXPECT_TRUE(view.windows.empty());

    state.Label12.Caption = "Primary Master : IDE Drive";
    engine.Render();
    ASSERT_EQ(view.AppliedNames(), std::vector<std::string>{"Label12"});
    const AppliedControl& label = view.controls[0];
    ASSERT_TRUE(label.before);
    const ControlChange change{label.now, &*label.before};
    EXPECT_TRUE(change.Changed(&Control::Caption));
    EXPECT_FALSE(change.Changed(&Control::Font));
    EXPECT_FALSE(Moved(change));
    EXPECT_TRUE(view.windows.empty());
}

// An arrow key on an option button marks the next one round the group, and the focus follows
// it; other events leave the focus where the toolkit keeps it, and so does a key the form
// dropped.
TEST_F(RenderEngineTest, TheFocusFollowsTheOptionAnArrowKeyMarks)
{
    engine.Forward([](Form1& target) { target.Load(); });
    engine.Report(KeyStepped(state.Option1[0], false));
    EXPECT_EQ(view.focused, std::vector<std::string>{"Option1(3)"});
    EXPECT_EQ(state.Option1[3].Value, 1);
    engine.Report(Clicked(state.Option1[1]));
    engine.Report(ValueChanged(state.SSTab1, 1));
    EXPECT_EQ(view.focused.size(), 1u);

    world.boxes.whileOpen = [this] { engine.Report(KeyStepped(state.Option1[1], true)); };
    engine.Report(Clicked(state.Image1[0]));
    EXPECT_EQ(view.focused.size(), 1u);
    EXPECT_EQ(state.Option1[1].Value, 1);
}

TEST_F(RenderEngineTest, ATimerRunsWhileEnabledWithAPeriodAboveZero)
{
    engine.Render();
    // Timer2 checks from the start, whether the window shows or not; the rest wait.
    EXPECT_EQ(view.timers, (std::map<std::string, RunningTimer>{{"Timer2", {10000, false}}}));

    state.Timer1.Enabled = true;
    state.Timer1.Interval = 0;
    engine.Render();
    EXPECT_FALSE(view.timers.contains("Timer1"));

    state.Timer1.Interval = 20;
    engine.Render();
    EXPECT_EQ(view.timers.at("Timer1"), (RunningTimer{20, false}));
    state.Timer1.Interval = 30; // a new period starts it again
    engine.Render();
    EXPECT_EQ(view.timers.at("Timer1"), (RunningTimer{30, false}));

    state.Timer1.Interval = 0;
    engine.Render();
    EXPECT_FALSE(view.timers.contains("Timer1"));
    state.Timer1.Interval = 5000;
    state.Timer1.Enabled = false;
    engine.Render();
    EXPECT_FALSE(view.timers.contains("Timer1"));
}

// Timer3 sits in the credits' window on the About tab: it runs, with a tick at once to put the
// credits where they belong, only while that window is on the screen, and once per pixel the
// credits move: every 30 ms at 96 dots per inch, not at its 10 ms.
TEST_F(RenderEngineTest, ATimerInsideAControlRunsOnlyWhileThatControlIsSeen)
{
    engine.Forward([](Form1& target) { target.Load(); }); // a first start: the window shows
    EXPECT_FALSE(view.timers.contains("Timer3"));
    engine.Report(ValueChanged(state.SSTab1, 2));
    EXPECT_EQ(view.timers.at("Timer3"), (RunningTimer{30, true}));
    EXPECT_TRUE(engine.Seen(state.creditsscroll));

    const std::vector<std::pair<const char*, std::function<void(Form1State&, bool)>>> hiders{
        {"another tab", [](Form1State& s, bool hide) { s.SSTab1.Value = hide ? 1 : 2; }},
        {"the window hidden", [](Form1State& s, bool hide) { s.Visible = !hide; }},
        {"the window minimised",
         [](Form1State& s, bool hide) {
             s.WindowState = hide ? FormWindowState::Minimized : FormWindowState::Normal;
         }},
        {"the container hidden", [](Form1State& s, bool hide) { s.Picture2.Visible = !hide; }},
    };
    for (const auto& [name, hide] : hiders) {
        SCOPED_TRACE(name);
        hide(state, true);
        engine.Render();
        EXPECT_FALSE(view.timers.contains("Timer3"));
        EXPECT_FALSE(engine.Seen(state.creditsscroll));
        hide(state, false);
        engine.Render();
        EXPECT_EQ(view.timers.at("Timer3"), (RunningTimer{30, true}));
    }
}

// The animation's frames ride on Timer3's ticks, which come more often than its 12 frames a
// second; only when the credits cannot be seen does it tick on its own, and never unseen.
TEST_F(RenderEngineTest, TheAnimationShowsTheFrameOfTheMomentAtEveryTick)
{
    const auto idOf = [this](const std::string& name) {
        const auto& timers = engine.Timers();
        return static_cast<TimerId>(
            std::find_if(timers.begin(), timers.end(),
                         [&name](const Control* timer) { return timer->Name == name; }) -
            timers.begin());
    };
    engine.Forward([](Form1& target) { target.Load(); });
    engine.Report(ValueChanged(state.SSTab1, 2));
    EXPECT_FALSE(view.timers.contains("ShockwaveFlash1"));
    world.ticks.Now += 1000;
    view.controls.clear();
    engine.Tick(idOf("Timer3"));
    EXPECT_EQ(state.ShockwaveFlash1.Value, 12);
    EXPECT_EQ(state.creditsscroll.Top, 1600);
    EXPECT_EQ(view.AppliedNames(), (std::vector<std::string>{"ShockwaveFlash1", "creditsscroll"}));

    state.Picture2.Visible = false; // the credits out of sight, the animation still in it
    engine.Render();
    EXPECT_FALSE(view.timers.contains("Timer3"));
    EXPECT_EQ(view.timers.at("ShockwaveFlash1"), (RunningTimer{83, true}));
    world.ticks.Now += 500;
    engine.Tick(idOf("ShockwaveFlash1"));
    EXPECT_EQ(state.ShockwaveFlash1.Value, 18);
    EXPECT_EQ(state.creditsscroll.Top, 1600) << "the animation's tick moved the credits";

    engine.Report(ValueChanged(state.SSTab1, 0));
    EXPECT_FALSE(view.timers.contains("ShockwaveFlash1"));
    world.ticks.Now += 500;
    engine.Tick(idOf("Timer2"));
    EXPECT_EQ(state.ShockwaveFlash1.Value, 18) << "a frame shown out of sight";
}

TEST_F(RenderEngineTest, TheProgramEndsOnceTheWindowHasUnloaded)
{
    engine.Render(); // not loaded yet: nothing ends
    engine.Forward([](Form1& target) { target.Load(); });
    EXPECT_EQ(view.quits, 0);

    engine.Forward([](Form1& target) { target.Unload(); });
    EXPECT_EQ(view.quits, 1);
    ASSERT_FALSE(view.windows.empty());
    EXPECT_FALSE(view.windows.back().Visible); // hidden first
    engine.Render();
    EXPECT_EQ(view.quits, 1);
}

// A toolkit call that reports back at once (showing a window minimised reports its new size)
// runs its event, and the engine renders its outcome after the rendering under way.
TEST_F(RenderEngineTest, AnEventDuringRenderingIsRenderedAfterIt)
{
    bool forwarded = false;
    view.onApply = [&](const Control& control) {
        if (control.Name == "Label12" && !forwarded) {
            forwarded = true;
            engine.Report(ValueChanged(state.SSTab1, 1));
        }
    };
    engine.Render();
    EXPECT_EQ(view.maxDepth, 1);
    // After the first rendering, the tab chosen, then the page it opened.
    const std::vector<std::string> names = view.AppliedNames();
    const auto chosen = std::ranges::find(names | std::views::reverse, "SSTab1").base() - 1;
    EXPECT_EQ(view.controls[static_cast<std::size_t>(chosen - names.begin())].now.Value, 1);
    EXPECT_NE(std::find(chosen, names.end(), "Text1"), names.end());
}

// One event of the toolkit, as the view forwards it.
struct EventCase {
    const char* name;
    std::function<void(Form1&, FakeWorld&)> event;
};

void PrintTo(const EventCase& event, std::ostream* out)
{
    *out << event.name;
}

class EventsWhileABoxIsOpenTest : public RenderEngineTest,
                                  public testing::WithParamInterface<EventCase> {
protected:
    EventsWhileABoxIsOpenTest()
    {
        for (DriveReport& drive : world.drives) {
            drive.Kind = DriveKind::IdeDrive;
            drive.Model = "MAXTOR";
        }
        engine.Forward([](Form1& target) { target.Load(); }); // a first start: the window shows
        state.List1.Items = {" C:", " D:"};
        engine.Render();
    }

    // Everything the events below can change.
    auto Observed() const
    {
        return std::tuple(world.reads.size(), world.boxes.shown.size(), world.window.foreground,
                          world.window.popups, state.Loaded, state.Visible, state.SSTab1.Value,
                          state.Option1[2].Value, state.Check1.Value, state.Slider1.Value,
                          state.List1.ListIndex, state.Label37.Caption);
    }

    void Deliver(const EventCase& event)
    {
        engine.Forward([&](Form1& target) { event.event(target, world); });
    }

    // Timer2's ticks up to a periodic check that finds a value dropped: the check shows the drive
    // as read anew, another drive by now, before its warning box opens over it.
    void RunACheckThatWarns()
    {
        world.files.Files["smdata.bin"] = " 1 \r\n 30 \r\n 1 \r\n 0 \r\n 1 \r\nSPIN UP TIME=100\r\n";
        world.drives[0] = IdeDrive("SEAGATE ST3120026A", {Attribute(3, "SPIN UP TIME", 90, 0, 90)});
        const auto tick = [](Form1& target) { target.Handle(TimerElapsed(target.State().Timer2)); };
        for (int ticks = 0; ticks < CheckTicksFor(30); ++ticks)
            engine.Forward(tick);
        ASSERT_TRUE(world.boxes.shown.empty());
        engine.Forward(tick);
    }

    // The record the view was last asked to show of a control.
    const Control* LastApplied(const std::string& name) const
    {
        const auto applied = std::ranges::find(view.controls | std::views::reverse, name,
                                               [](const AppliedControl& c) { return c.now.Name; });
        return applied == view.controls.rend() ? nullptr : &applied->now;
    }
};

// The box opens in the middle of a handler that has changed what the window shows: nothing of
// it is drawn, and no event is handled, until the box has closed.
TEST_P(EventsWhileABoxIsOpenTest, AreDroppedAndNothingRendersMeanwhile)
{
    const EventCase& event = GetParam();
    const std::string makerBefore = state.Label3.Caption;
    std::size_t appliedWhileOpen = 0;
    world.boxes.whileOpen = [&] {
        const auto before = Observed();
        const std::size_t applied = view.controls.size() + view.windows.size();
        Deliver(event);
        appliedWhileOpen = view.controls.size() + view.windows.size() - applied;
        EXPECT_EQ(Observed(), before);
    };
    RunACheckThatWarns();
    ASSERT_EQ(world.boxes.shown.size(), 1u);
    EXPECT_EQ(appliedWhileOpen, 0u);
    // There was something to draw, and it is drawn once the box has closed.
    ASSERT_NE(state.Label3.Caption, makerBefore);
    ASSERT_NE(LastApplied("Label3"), nullptr);
    EXPECT_EQ(LastApplied("Label3")->Caption, state.Label3.Caption);

    // The same event with no box open does change something.
    world.boxes.whileOpen = nullptr;
    const auto closed = Observed();
    Deliver(event);
    EXPECT_NE(Observed(), closed);
}

INSTANTIATE_TEST_SUITE_P(
    Events, EventsWhileABoxIsOpenTest,
    testing::Values(
        EventCase{"OptionClick",
                  [](Form1& form, FakeWorld&) { form.Handle(Clicked(form.State().Option1[2])); }},
        EventCase{"ArrowKey",
                  [](Form1& form, FakeWorld&) {
                      form.Handle(KeyStepped(form.State().Option1[1], true));
                  }},
        EventCase{
            "TabChange",
            [](Form1& form, FakeWorld&) { form.Handle(ValueChanged(form.State().SSTab1, 1)); }},
        EventCase{"CheckBox",
                  [](Form1& form, FakeWorld&) { form.Handle(Clicked(form.State().Check1)); }},
        EventCase{
            "Slider",
            [](Form1& form, FakeWorld&) { form.Handle(ValueChanged(form.State().Slider1, 12)); }},
        EventCase{
            "VolumeClick",
            [](Form1& form, FakeWorld&) { form.Handle(ValueChanged(form.State().List1, 1)); }},
        EventCase{"HelpClick",
                  [](Form1& form, FakeWorld&) { form.Handle(Clicked(form.State().Image1[3])); }},
        EventCase{"TrayClick", [](Form1& form, FakeWorld&) { form.NotifyIconCallback(514); }},
        EventCase{"TrayRightClick", [](Form1& form, FakeWorld&) { form.NotifyIconCallback(517); }},
        EventCase{"MenuExit",
                  [](Form1& form, FakeWorld&) {
                      form.Handle(MenuChosen(form.State().mPopupSys.Items[1]));
                  }},
        EventCase{"CloseBox", [](Form1& form, FakeWorld&) { form.Unload(); }},
        EventCase{"UptimeTick",
                  [](Form1& form, FakeWorld& world) {
                      world.ticks.Now += 3'600'000;
                      form.Handle(TimerElapsed(form.State().Timer4));
                  }}),
    [](const auto& test) { return std::string(test.param.name); });

// The window state follows the toolkit's word even while a box is open, so that the icon's
// click afterwards brings back a window minimised meanwhile.
TEST_F(RenderEngineTest, AWindowMinimisedWhileABoxIsOpenComesBackByTheIcon)
{
    engine.Forward([](Form1& target) { target.Load(); });
    world.boxes.whileOpen = [this] {
        engine.Forward([](Form1& target) { target.ChangeWindowState(FormWindowState::Minimized); });
    };
    engine.Report(Clicked(state.Image1[0]));
    EXPECT_EQ(view.windows.back().WindowState, FormWindowState::Minimized);
    EXPECT_TRUE(state.Visible); // its Resize event, which hides it, was dropped

    engine.Forward([](Form1& target) { target.NotifyIconCallback(514); });
    EXPECT_EQ(view.windows.back().WindowState, FormWindowState::Normal);
    EXPECT_TRUE(view.windows.back().Visible);
}

} // namespace
