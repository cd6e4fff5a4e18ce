#include "Win32MessageBoxes.h"

#include <string>

// The styles are MessageBoxA's own icon and button values.
void Win32MessageBoxes::MsgBox(std::string_view prompt, MsgBoxStyle style, std::string_view title)
{
    MessageBoxA(owner_, std::string(prompt).c_str(), std::string(title).c_str(),
                static_cast<UINT>(style));
}
