#pragma once
// The message box of the runtime, drawn by Qt.

#include <string>

namespace uninstaller {

// Shows a modal box for the style values of MsgBox.h (Yes/No or OK, icon, default button)
// and returns the code of the button pressed. Escape and the close box answer No.
int QtMsgBox(const std::string& prompt, int style, const std::string& title);

} // namespace uninstaller
