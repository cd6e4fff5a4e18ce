// Un-Installer for Windows: removes Quillaro's autostart entry and the files of its program
// folder after the user confirms.

#include "DialogWindow.h"
#include "Form1.h"
#include "Form1Window.h"

#include <windows.h>

#include <string>

namespace {

// The runtime's message box: its style values and answers are MessageBoxA's own.
int SystemMsgBox(const std::string& prompt, int style, const std::string& title)
{
    return MessageBoxA(nullptr, prompt.c_str(), title.c_str(), static_cast<UINT>(style));
}

std::string ProgramFile()
{
    std::string path(MAX_PATH, '\0');
    for (;;) {
        const DWORD length =
            GetModuleFileNameA(nullptr, path.data(), static_cast<DWORD>(path.size()));
        if (length < path.size()) {
            path.resize(length);
            return path;
        }
        path.resize(path.size() * 2); // a longer path than MAX_PATH: ask again
    }
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/)
{
    uninstaller::Form1 form(SystemMsgBox, ProgramFile());
    form.Load();
    if (!form.IsLoaded())
        return 0;
    uninstaller::Form1Window window(form, instance);
    platform::RunDialogMessages(window.Handle());
    return 0;
}
