#pragma once
// What both views of Form1 share in showing it and in passing it their toolkit's events: which
// controls changed since the view last showed them, the window's own look, which timers run and
// how often, where the focus moves, and the end of the program once the window has unloaded. A
// view implements ViewSurface ("make this widget look like that", "run this timer") and reports
// every event of a control through Report (ControlEvents.h); the window's own (load, close,
// minimise, the tray icon's messages) go through Forward.

#include "Form1.h"
#include "Form1Look.h"
#include "TwipsScale.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

// A record as it stands now and as the view last showed it: nothing before the first rendering.
template <typename Record>
struct Change {
    const Record& Now;
    const Record* Before;

    template <typename Member>
    bool Changed(Member Record::*member) const
    {
        return Before == nullptr || Before->*member != Now.*member;
    }
};

using ControlChange = Change<Control>;
using WindowChange = Change<Form1Look>;

// Whether a control's place or size changed: the widget moves.
bool Moved(const ControlChange& change);

// A timer of the window, by its place in RenderEngine::Timers().
using TimerId = std::size_t;

// The toolkit's side of rendering, which each view implements.
class ViewSurface {
public:
    virtual ~ViewSurface() = default;

    // Makes the widget of a control look like the control now is; the tab control included.
    virtual void ApplyControl(const ControlChange& change) = 0;
    // Gives the window its caption, popup menu, taskbar button, state and visibility.
    virtual void ApplyWindow(const WindowChange& change) = 0;
    // Starts a timer, or starts it again with a new period. With `tickNow` it also ticks once
    // as soon as the toolkit's events run again, not within this call.
    virtual void StartTimer(TimerId timer, int milliseconds, bool tickNow) = 0;
    virtual void StopTimer(TimerId timer) = 0;
    // The keyboard focus moves to a control's widget.
    virtual void MoveFocus(const Control& control) = 0;
    // The window has unloaded: the program ends.
    virtual void Quit() = 0;
};

class RenderEngine {
public:
    // `scale` is the view's: how far a pixel is on its screen.
    RenderEngine(Form1& form, ViewSurface& view, TwipsScale scale);

    // Runs an event of the toolkit on the form, then shows its outcome. An event that arrives
    // while a handler runs (waiting in a message box) is dropped by the form; the view then
    // stays as it is until that handler has finished.
    template <typename Event>
    void Forward(Event&& event)
    {
        event(form_);
        Render();
    }

    // An event of a control, as the view read it from its toolkit: the form handles it, the
    // view shows the outcome and moves the focus where the form sends it.
    void Report(const ControlEvent& event);

    // Brings the view in line with the form's state: each control that changed, the window,
    // then the timers, which run according to what can be seen. The controls of a tab page are
    // shown from the first time that page is current: a page never opened costs nothing (its
    // fonts, wrapped captions and fitted headers), and is shown whole before it can be seen. Asked
    // for while it renders (a toolkit call reporting back at once), it renders once more when it is
    // done.
    void Render();

    // What ticks: the window's Timer controls, then the animation at its frame rate. A TimerId
    // is a place in this list.
    const std::vector<const Control*>& Timers() const { return timers_; }
    // A running timer's period has passed. Each tick also shows the animation's frame of the
    // moment, while the animation can be seen.
    void Tick(TimerId timer);

    // Whether a control is on the screen: it and every control around it shown, on the tab
    // that is current, in a window that is shown and not minimised.
    bool Seen(const Control& control) const;

private:
    struct ShownControl {
        const Control* control;
        std::optional<Control> shown;
        int page = -1; // the tab page it sits on, directly or inside frames; -1 for none
    };
    struct TimerState {
        bool running = false;
        int interval = 0;
    };

    bool PlaceSeen(const Control& control) const;
    int PageOf(const Control& control) const;
    bool Runs(const Control& timer) const;
    int Period(const Control& timer) const;
    bool AnotherTimerTicksEvery(int milliseconds) const;
    void RenderOnce();
    void RenderTimer(TimerId timer);

    Form1& form_;
    ViewSurface& view_;
    TwipsScale scale_;
    const Control* animation_ = nullptr;
    std::vector<ShownControl> controls_;
    std::vector<bool> pageOpened_; // by tab page: has it been current yet
    std::unordered_map<std::string, const Control*> byName_;
    std::vector<const Control*> timers_;
    std::vector<TimerState> timerStates_;
    std::optional<Form1Look> shownWindow_;
    bool rendering_ = false;
    bool renderAgain_ = false;
};
