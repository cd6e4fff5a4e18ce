#pragma once
// The window's modal message boxes, behind an interface so its behaviour runs without a display.

#include <string_view>

// Icon and buttons of a box, as the toolkit's style values.
enum class MsgBoxStyle : int {
    OkExclamation = 48,
    OkInformation = 64,
};

class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;

    // Shows the box and returns once the user has closed it. Lines of the prompt are
    // separated by CR LF.
    virtual void MsgBox(std::string_view prompt, MsgBoxStyle style, std::string_view title) = 0;
};
