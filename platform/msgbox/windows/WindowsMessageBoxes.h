#pragma once
// The programs' message boxes as the system's own, modal to their owner window.

#include "MessageBoxes.h"

#include <windows.h>

namespace platform {

class WindowsMessageBoxes final : public MessageBoxes {
public:
    // The window a box belongs to; none for a box that stands on its own.
    void SetOwner(HWND owner) { owner_ = owner; }

    MsgBoxResult MsgBox(std::string_view prompt, MsgBoxStyle style,
                        std::string_view title) override;

private:
    HWND owner_ = nullptr;
};

} // namespace platform
