#pragma once
// Records the window calls the form makes, in place of a window on a screen.

#include "WindowCalls.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <vector>

// A handle of a given number: handles are numbers here, pointers on Windows.
template <typename Handle>
Handle FakeHandle(std::intptr_t number)
{
    if constexpr (std::is_pointer_v<Handle>)
        return reinterpret_cast<Handle>(number);
    else
        return static_cast<Handle>(number);
}

class FakeWindowCalls final : public WindowCalls {
public:
    static inline const HWND kHandle = FakeHandle<HWND>(0x2a);
    static inline const HICON kIcon = FakeHandle<HICON>(7);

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
