// Quillaro for Windows: the main window on the system's own controls. The program reads no
// command line, and of the environment only what decides its back ends, here.

#include "DialogWindow.h"
#include "DiskBackend.h"
#include "DiskReaders.h"
#include "FolderOnDisk.h"
#include "Form1.h"
#include "Form1Window.h"
#include "SysTray.h"
#include "ProgramEnvironment.h"
#include "TickCount.h"
#include "Win32WindowCalls.h"
#include "WindowsMessageBoxes.h"
#include "WindowsNotificationArea.h"
#include "WindowsVolumes.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdlib>
#include <string>

namespace {

// The user's decimal separator, for the capacity line.
std::string DecimalSeparator()
{
    char separator[8] = ".";
    GetLocaleInfoA(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, separator, sizeof separator);
    return separator;
}

// One copy per user session: a second start shows the first copy's window, as a click on its
// icon does, and ends, so that no state file has two writers. The first copy may still be
// making its window: it gets a few seconds.
bool HandedToFirstCopy(HANDLE& claim)
{
    claim = CreateMutexA(nullptr, FALSE, "Local\\Quillaro-window");
    if (claim == nullptr || GetLastError() != ERROR_ALREADY_EXISTS)
        return false;
    for (int attempt = 0; attempt < 30; ++attempt) {
        if (const HWND first = FindWindowA(kForm1WindowClass, nullptr)) {
            DWORD process = 0;
            GetWindowThreadProcessId(first, &process);
            AllowSetForegroundWindow(process);
            PostMessageA(first, kTrayIconMessage, 1, WM_LBUTTONUP);
            return true;
        }
        Sleep(100);
    }
    return true; // the first copy shows no window yet; a second one would still be one too many
}

} // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE /*previous*/, LPSTR /*commandLine*/, int /*show*/)
{
    HANDLE claim = nullptr; // held for the whole run; the system lets go of it at the end
    if (HandedToFirstCopy(claim))
        return 0;
    const platform::ProgramEnvironment environment =
        platform::ReadProgramEnvironment([](const char* name) { return std::getenv(name); });
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_TAB_CLASSES | ICC_BAR_CLASSES};
    InitCommonControlsEx(&controls);

    // The disks the program reads: a drive set when one is named, else the machine's own.
    const auto disk = platform::MachineDiskBackend(environment);

    // Beside the program, or in the user's local application data when its folder is read-only.
    platform::FolderOnDisk files = platform::ProgramFolderOfThisProcess(environment);
    platform::WindowsNotificationArea tray;
    platform::WindowsVolumes volumes;
    platform::BootClock clock;

    platform::WindowsMessageBoxes boxes;
    Win32WindowCalls windowCalls;
    Form1 form({.Boxes = boxes,
                .Disk = ReadersOver(*disk),
                .DecimalSeparator = DecimalSeparator(),
                .Files = files,
                .Tray = tray,
                .Window = windowCalls,
                .Volumes = volumes,
                .Ticks = clock});
    Form1Window window(form, instance, platform::ScreenDotsPerInch());
    windowCalls.SetWindow(&window);
    boxes.SetOwner(window.Handle());
    window.Load();

    platform::RunDialogMessages(window.Handle());
    return 0;
}
