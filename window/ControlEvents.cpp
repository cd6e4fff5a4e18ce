/*
 * Turns a control or menu item into a ControlEvent, splitting an array element's design name into
 * the array's name and its index.
 */
#include "ControlEvents.h"

namespace {

// "Option1(2)" is element 2 of the array "Option1".
ControlEvent EventOf(ControlAction action, const Control& control, int value = 0)
{
    std::string_view name = control.Name;
    // An element's name is cut before its "("; if no "(" is found, find returns npos and substr
    // keeps the whole name.
    if (control.Index >= 0)
        name = name.substr(0, name.find('('));
    return {action, name, control.Index, value};
}

} // namespace

ControlEvent Clicked(const Control& control)
{
    return EventOf(ControlAction::Click, control);
}

ControlEvent ValueChanged(const Control& control, int value)
{
    return EventOf(ControlAction::ValueChange, control, value);
}

ControlEvent KeyStepped(const Control& control, bool forward)
{
    return EventOf(ControlAction::KeyStep, control, forward ? 1 : -1);
}

ControlEvent MenuChosen(const MenuItem& item)
{
    // A menu item has no index or value, so Index stays -1 and Value 0.
    return {ControlAction::MenuChoice, item.Name};
}

ControlEvent TimerElapsed(const Control& timer)
{
    return EventOf(ControlAction::TimerElapsed, timer);
}
