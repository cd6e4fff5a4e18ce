#pragma once
// What the user and the toolkit do to a control, as both views report it: a click, a new value,
// an arrow key's step, a menu item chosen, a timer's period passed. The view says only which
// control, by its design name; Form1 decides what the event raises.

#include "Controls.h"

#include <string_view>

enum class ControlAction {
    Click,        // a button, check box or picture clicked (or Space on it)
    ValueChange,  // a slider moved, a list line or a tab chosen: Value is the new one
    KeyStep,      // an arrow key: Value is +1 forward (Down, Right), -1 back (Up, Left)
    MenuChoice,   // a menu item chosen
    TimerElapsed, // a timer's period has passed
};

struct ControlEvent {
    ControlAction Action = ControlAction::Click;
    std::string_view Name; // the design name, without an array's index: "Option1", "mPopExit"
    int Index = -1;        // the element of a control array, else -1
    int Value = 0;
};

// The events, each for the control (or menu item) it happens to. The name refers to the
// control's own: an event lives no longer than the control it names.
ControlEvent Clicked(const Control& control);
ControlEvent ValueChanged(const Control& control, int value);
ControlEvent KeyStepped(const Control& control, bool forward);
ControlEvent MenuChosen(const MenuItem& item);
ControlEvent TimerElapsed(const Control& timer);
