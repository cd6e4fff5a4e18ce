/*
 * Message boxes are shown with QMessageBox, over the window given to SetParent.
 */
#pragma once
// The window's message boxes as QMessageBox.

#include "MessageBoxes.h"

class QWidget;

class QtMessageBoxes final : public MessageBoxes {
public:
    void SetParent(QWidget* parent) { parent_ = parent; }

    void MsgBox(std::string_view prompt, MsgBoxStyle style, std::string_view title) override;

private:
    QWidget* parent_ = nullptr;
};
