#pragma once
// The runtime's modal message box as the uninstaller asks it: a prompt, a style made of the
// button, icon and default-button values below, and a title; the answer is the code of the
// button pressed. The Qt view supplies the real one, tests a fake.

#include <functional>
#include <string>

namespace uninstaller {

enum MsgBoxStyle : int {
    vbYesNo = 4,
    vbQuestion = 32,
    vbDefaultButton2 = 256,
};

enum MsgBoxResult : int {
    vbYes = 6,
    vbNo = 7,
};

using MsgBox = std::function<int(const std::string& prompt, int style, const std::string& title)>;

} // namespace uninstaller
