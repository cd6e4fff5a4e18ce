#include "RenderEngine.h"

#include "AnimationScene.h"
#include "CreditsScroller.h"

#include <algorithm>
#include <utility>

bool Moved(const ControlChange& change)
{
    return change.Changed(&Control::Left) || change.Changed(&Control::Top) ||
           change.Changed(&Control::Width) || change.Changed(&Control::Height);
}

RenderEngine::RenderEngine(Form1& form, ViewSurface& view, TwipsScale scale)
    : form_(form), view_(view), scale_(scale)
{
    for (const Control* control : form_.State().AllControls()) {
        byName_[control->Name] = control;
        if (control->Kind == ControlKind::Timer)
            timers_.push_back(control);
        else
            controls_.push_back({control, std::nullopt});
        if (control->Kind == ControlKind::FlashPlayer)
            animation_ = control;
    }
    // After the timers, whose ticks decide whether it needs one of its own.
    if (animation_ != nullptr)
        timers_.push_back(animation_);
    timerStates_.resize(timers_.size());
    for (ShownControl& entry : controls_)
        entry.page = PageOf(*entry.control);
    pageOpened_.resize(form_.State().TabCaptions.size());
}

void RenderEngine::Render()
{
    // The handler that runs now renders its outcome when it has finished.
    if (form_.HandlerRunning())
        return;
    if (rendering_) {
        renderAgain_ = true;
        return;
    }
    rendering_ = true;
    do {
        renderAgain_ = false;
        RenderOnce();
    } while (renderAgain_);
    rendering_ = false;
}

void RenderEngine::RenderOnce()
{
    const auto current = static_cast<std::size_t>(form_.State().SSTab1.Value);
    if (current < pageOpened_.size())
        pageOpened_[current] = true;
    for (ShownControl& entry : controls_) {
        const bool onUnopenedPage =
            entry.page >= 0 && !pageOpened_[static_cast<std::size_t>(entry.page)];
        if (onUnopenedPage || entry.shown == *entry.control)
            continue;
        const std::optional<Control> before = std::exchange(entry.shown, *entry.control);
        view_.ApplyControl({*entry.control, before ? &*before : nullptr});
    }

    Form1Look look = Form1Look::Of(form_.State());
    bool unloaded = false;
    if (shownWindow_ != look) {
        const std::optional<Form1Look> before = std::exchange(shownWindow_, look);
        unloaded = before && before->Loaded && !look.Loaded;
        view_.ApplyWindow({look, before ? &*before : nullptr});
    }

    // After the window and the tab pages: what can be seen decides which timers run.
    for (TimerId timer = 0; timer < timers_.size(); ++timer)
        RenderTimer(timer);

    // With its only window unloaded, the program ends.
    if (unloaded)
        view_.Quit();
}

// A timer on the window itself runs while it is enabled. A timer inside a control runs only
// while that control is on the screen; what it moves goes where it belongs at the tick it
// gets as it starts again. A period of 0 runs no timer. The animation ticks while it is on the
// screen, unless another timer already ticks at least as often as its frames change.
bool RenderEngine::Runs(const Control& timer) const
{
    if (&timer == animation_)
        return Seen(timer) && !AnotherTimerTicksEvery(Period(timer));
    if (!timer.Enabled || timer.Interval <= 0)
        return false;
    if (timer.Container.empty())
        return true;
    const auto container = byName_.find(timer.Container);
    return container != byName_.end() && Seen(*container->second);
}

// How often the view ticks a timer: its interval, except for what moves by the clock. Timer3
// puts the credits where they belong for the time of its tick, so once per pixel they move is
// as often as it needs; the animation changes frame 12 times a second.
int RenderEngine::Period(const Control& timer) const
{
    if (&timer == animation_)
        return 1000 / kAnimationFramesPerSecond;
    if (&timer == &form_.State().Timer3)
        return std::max(timer.Interval, CreditsPixelPeriodMs(scale_.TwipsPerPixel()));
    return timer.Interval;
}

bool RenderEngine::AnotherTimerTicksEvery(int milliseconds) const
{
    for (TimerId timer = 0; timer < timers_.size(); ++timer) {
        const TimerState& state = timerStates_[timer];
        if (timers_[timer] != animation_ && state.running && state.interval <= milliseconds)
            return true;
    }
    return false;
}

void RenderEngine::RenderTimer(TimerId timer)
{
    const Control& control = *timers_[timer];
    TimerState& state = timerStates_[timer];
    if (!Runs(control)) {
        if (state.running)
            view_.StopTimer(timer);
        state.running = false;
        return;
    }
    const int period = Period(control);
    if (!state.running || state.interval != period) {
        state = {true, period};
        view_.StartTimer(timer, period, !control.Container.empty() || &control == animation_);
    }
}

void RenderEngine::Tick(TimerId timer)
{
    if (timer >= timers_.size())
        return;
    const Control& control = *timers_[timer];
    Forward([this, &control](Form1& form) {
        if (&control != animation_)
            form.Handle(TimerElapsed(control));
        if (animation_ != nullptr && Seen(*animation_))
            form.ShowAnimationFrame();
    });
}

void RenderEngine::Report(const ControlEvent& event)
{
    const Control* focus = nullptr;
    Forward([&](Form1& form) { focus = form.Handle(event); });
    if (focus != nullptr)
        view_.MoveFocus(*focus);
}

bool RenderEngine::Seen(const Control& control) const
{
    return control.Visible && PlaceSeen(control);
}

int RenderEngine::PageOf(const Control& control) const
{
    if (control.TabPage >= 0)
        return control.TabPage;
    const auto container = byName_.find(control.Container);
    return container != byName_.end() ? PageOf(*container->second) : -1;
}

bool RenderEngine::PlaceSeen(const Control& control) const
{
    const Form1State& state = form_.State();
    if (control.TabPage >= 0)
        return state.SSTab1.Value == control.TabPage && Seen(state.SSTab1);
    if (control.Container.empty())
        return state.Visible && state.WindowState != FormWindowState::Minimized;
    const auto container = byName_.find(control.Container);
    return container != byName_.end() && Seen(*container->second);
}
