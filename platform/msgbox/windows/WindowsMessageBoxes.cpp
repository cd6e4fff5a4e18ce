#include "WindowsMessageBoxes.h"

#include <string>

namespace platform {

// The styles and answers are MessageBoxA's own values.
MsgBoxResult WindowsMessageBoxes::MsgBox(std::string_view prompt, MsgBoxStyle style,
                                         std::string_view title)
{
    return static_cast<MsgBoxResult>(MessageBoxA(owner_, std::string(prompt).c_str(),
                                                 std::string(title).c_str(), style.Value()));
}

} // namespace platform
