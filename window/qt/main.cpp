// Quillaro: the main window on the screen. The program reads no command line, and of the
// environment only what decides its back ends, here; Qt gets only the program's name.

#include "ClassicLook.h"
#include "DiskBackend.h"
#include "DiskReaders.h"
#include "FolderOnDisk.h"
#include "Form1.h"
#include "Form1View.h"
#include "LinuxVolumes.h"
#include "ProgramEnvironment.h"
#include "QtMessageBoxes.h"
#include "QtNotificationArea.h"
#include "QtWindowCalls.h"
#include "SingleInstance.h"
#include "SysTray.h"
#include "TwipsScale.h"
#include "WindowLook.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

#include <cstdlib>
#include <iostream>
#include <thread>

int main(int /*argc*/, char** argv)
{
    const platform::ProgramEnvironment environment =
        platform::ReadProgramEnvironment([](const char* name) { return std::getenv(name); });
    // On X11, Qt shares each repainted picture with the X server through shared memory and
    // waits for the server to be done with it before it paints again: three wakeups instead of
    // one for each step of the About tab's credits. Over the connection, a paint needs no reply.
    qputenv("QT_XCB_NO_MITSHM", "1");
    // Fontconfig reads the system's font configuration, some forty files of XML, while Qt
    // connects to the display: nothing asks for a font, or changes the environment fontconfig
    // reads, until the QApplication stands.
    std::thread fontSubstitutes(InstallFontSubstitutes);
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    fontSubstitutes.join();
    ApplyWindowLook();
    // The program ends when its window unloads, not when the last window on the screen closes:
    // it lives on with none while it sits in the notification area.
    QApplication::setQuitOnLastWindowClosed(false);

    // A second start shows the first copy's window and ends: one writer per state file.
    platform::SingleInstance instance(environment.RuntimeDir);
    if (!instance.First()) {
        if (instance.AskFirstToShow())
            return 0;
        std::cerr << "quillaro: another copy is running, but did not answer\n";
        return 1;
    }

    // The disks the program reads: a drive set when one is named, else the machine's own.
    const auto disk = platform::MachineDiskBackend(environment);

    // Beside the program, or in the user's state folder when the program's folder is read-only.
    platform::FolderOnDisk files = platform::ProgramFolderOfThisProcess(environment);

    // The icon's clicks come back as messages to the window, once there is one; so does word
    // that the panel showing it came or went.
    Form1View* view = nullptr;
    Form1* shownForm = nullptr;
    platform::QtNotificationArea tray(
        [&view](HWND hWnd, UINT uMsg, WPARAM wParam, LPARAM lParam) {
            if (view != nullptr)
                view->WindowMessage(hWnd, uMsg, wParam, lParam);
        },
        [&shownForm] {
            if (shownForm != nullptr)
                shownForm->NotificationAreaChanged();
        });

    platform::QtMessageBoxes boxes;
    QtWindowCalls windowCalls;
    platform::LinuxVolumes volumes;
    platform::BootClock clock;
    Form1 form({.Boxes = boxes,
                .Disk = ReadersOver(*disk),
                .DecimalSeparator = QLocale::system().decimalPoint().toStdString(),
                .Files = files,
                .Tray = tray,
                .Window = windowCalls,
                .Volumes = volumes,
                .Ticks = clock});
    Form1View window(form, TwipsScale(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
    view = &window;
    windowCalls.SetWindow(&window, tray.AddIcon(window.windowIcon()));
    boxes.SetParent(&window);
    window.Load();
    shownForm = &form;
    // A later start asks for the window as a click on the icon does.
    instance.OnLaterStart([&window, &windowCalls] {
        window.WindowMessage(windowCalls.hWnd(), kTrayIconMessage, 1, WM_LBUTTONUP);
    });
    return QApplication::exec();
}
