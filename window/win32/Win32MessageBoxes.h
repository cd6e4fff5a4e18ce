#pragma once
// The window's message boxes as the system's own, modal to the main window.

#include "MessageBoxes.h"

#include <windows.h>

class Win32MessageBoxes final : public MessageBoxes {
public:
    void SetOwner(HWND owner) { owner_ = owner; }

    void MsgBox(std::string_view prompt, MsgBoxStyle style, std::string_view title) override;

private:
    HWND owner_ = nullptr;
};
