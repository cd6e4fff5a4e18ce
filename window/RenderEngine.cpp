#include "RenderEngine.h"

#include <utility>

bool Moved(const ControlChange& change)
{
    return change.Changed(&Control::Left) || change.Changed(&Control::Top) ||
           change.Changed(&Control::Width) || change.Changed(&Control::Height);
}

RenderEngine::RenderEngine(Form1& form, ViewSurface& view) : form_(form), view_(view)
{
    for (const Control* control : form_.State().AllControls()) {
        byName_[control->Name] = control;
        if (control->Kind == ControlKind::Timer)
            timers_.push_back(control);
        else
            controls_.push_back({control, std::nullopt});
    }
    timerStates_.resize(timers_.size());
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
    for (ShownControl& entry : controls_) {
        if (entry.shown == *entry.control)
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
// gets as it starts again. A period of 0 runs no timer.
bool RenderEngine::Runs(const Control& timer) const
{
    if (!timer.Enabled || timer.Interval <= 0)
        return false;
    if (timer.Container.empty())
        return true;
    const auto container = byName_.find(timer.Container);
    return container != byName_.end() && Seen(*container->second);
}

void RenderEngine::RenderTimer(TimerId timer)
{
    const Control& control = *timers_[timer];
    TimerState& state = timerStates_[timer];
    if (!Runs(control)) {
        if (state.running)
            view_.StopTimer(timer);
        state.running = false;
    } else if (!state.running || state.interval != control.Interval) {
        state = {true, control.Interval};
        view_.StartTimer(timer, control.Interval, !control.Container.empty());
    }
}

void RenderEngine::Tick(TimerId timer)
{
    if (timer < timers_.size())
        Forward([&control = *timers_[timer]](Form1& form) { form.Elapse(control); });
}

bool RenderEngine::Seen(const Control& control) const
{
    return control.Visible && PlaceSeen(control);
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
