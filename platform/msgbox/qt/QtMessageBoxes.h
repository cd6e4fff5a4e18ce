#pragma once
// The programs' message boxes as QMessageBox.

#include "MessageBoxes.h"

class QWidget;

namespace platform {

class QtMessageBoxes final : public MessageBoxes {
public:
    // The window a box belongs to while that window is on the screen.
    void SetParent(QWidget* parent) { parent_ = parent; }

    MsgBoxResult MsgBox(std::string_view prompt, MsgBoxStyle style,
                        std::string_view title) override;

private:
    QWidget* parent_ = nullptr;
};

} // namespace platform
