#pragma once
// What both programs' windows need of the system around them: the screen's dots per inch, which
// turn a design's twips into pixels, and a message loop that lets the keyboard move between a
// window's controls as in a dialog.

#include <windows.h>

namespace platform {

int ScreenDotsPerInch();

// Runs the thread's messages until the program quits. Tab, Shift+Tab and the arrow keys move
// between the controls of `dialog`.
void RunDialogMessages(HWND dialog);

} // namespace platform
