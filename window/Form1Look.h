#pragma once
// What a view shows of the window itself, apart from its controls. A view keeps the look it
// last showed and renders again only what changed.

#include "Form1State.h"

#include <string>

struct Form1Look {
    std::string Caption;
    bool Loaded = false;
    bool Visible = false;
    bool ShowInTaskbar = false;
    FormWindowState WindowState = FormWindowState::Normal;
    Menu PopupMenu;

    static Form1Look Of(const Form1State& state)
    {
        return {state.Caption,       state.Loaded,      state.Visible,
                state.ShowInTaskbar, state.WindowState, state.mPopupSys};
    }

    friend bool operator==(const Form1Look&, const Form1Look&) = default;
};
