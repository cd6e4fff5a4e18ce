#pragma once
// Records the window calls the form makes, in place of a window on a screen.

#include "WindowCalls.h"

#include <string>
#include <vector>

class FakeWindowCalls final : public WindowCalls {
public:
    static constexpr HWND kHandle = 0x2a;
    static constexpr HICON kIcon = 7;

    HWND hWnd() const override { return kHandle; }
    HICON Icon() const override { return kIcon; }

    BOOL SetForegroundWindow(HWND hWnd) override
    {
        foreground.push_back(hWnd);
        return TRUE;
    }

    void PopupMenu(const Menu& menu) override { popups.push_back(menu.Name); }

    std::vector<HWND> foreground;
    std::vector<std::string> popups;
};
