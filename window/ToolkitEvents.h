#pragma once
// The window toolkit's rules for when an assignment raises a control's Click event. Handlers
// rely on them (start-up marks an option button and counts on the drive being shown), so they
// are spelled out here instead of being left to the widget library's signals.

#include "Controls.h"

#include <cstddef>
#include <span>
#include <utility>

// Marks option button `index` of its group as the selected one. Only a button that was not
// selected yet raises its Click event; the rest of the group is cleared first.
template <typename ClickHandler>
void MarkOption(std::span<Control> group, std::size_t index, ClickHandler&& click)
{
    if (index >= group.size() || group[index].Value == 1)
        return;
    for (Control& option : group)
        option.Value = 0;
    group[index].Value = 1;
    click(index);
}

// An arrow key on option button `from` moves the selection round the group, one button back
// (`forward` false) or on, past buttons that are disabled or hidden, and marks the button it
// lands on. Returns that button's index: the focus follows the selection.
template <typename ClickHandler>
std::size_t StepOption(std::span<Control> group, std::size_t from, bool forward,
                       ClickHandler&& click)
{
    const std::size_t count = group.size();
    if (from >= count)
        return from;
    std::size_t to = from;
    do
        to = (forward ? to + 1 : to + count - 1) % count;
    while (to != from && !(group[to].Enabled && group[to].Visible));
    MarkOption(group, to, std::forward<ClickHandler>(click));
    return to;
}

// Makes `tab` the current tab of a tab control; a change raises its Click event, which is
// given the previous tab.
template <typename ClickHandler>
void ChangeTab(Control& tabs, int tab, ClickHandler&& click)
{
    if (tabs.Value == tab)
        return;
    const int previous = tabs.Value;
    tabs.Value = tab;
    click(previous);
}

// Sets a check box's value, by the user's click or in code alike; a change raises its Click
// event.
template <typename ClickHandler>
void SetCheckValue(Control& box, int value, ClickHandler&& click)
{
    if (box.Value == value)
        return;
    box.Value = value;
    click();
}
