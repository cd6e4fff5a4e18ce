// Un-Installer for Windows: removes Quillaro's autostart entry and the files of its program
// folder after the user confirms.

#include "DialogWindow.h"
#include "FolderOnDisk.h"
#include "Form1.h"
#include "Form1Window.h"
#include "WindowsMessageBoxes.h"

#include <windows.h>

#include <filesystem>
#include <string>

namespace {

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
    // The registry is the system's own, and nothing else depends on the environment.
    const std::filesystem::path program(ProgramFile());
    platform::WindowsMessageBoxes boxes;
    const auto registry = platform::MachineRegistry({});
    platform::FolderOnDisk folder(program.parent_path());
    uninstaller::Form1 form({.Boxes = boxes,
                             .Registry = *registry,
                             .Folder = folder,
                             .ProgramName = program.filename().string(),
                             .FolderPath = program.parent_path()});
    form.Load();
    if (!form.IsLoaded())
        return 0;
    uninstaller::Form1Window window(form, instance);
    platform::RunDialogMessages(window.Handle());
    return 0;
}
