// Quillaro: the main window on the screen. The program reads no command line and no
// environment of its own; Qt gets only the program's name.

#include "DiskBackend.h"
#include "Form1.h"
#include "Form1View.h"
#include "LinuxVolumes.h"
#include "QtMessageBoxes.h"
#include "TwipsScale.h"
#include "WindowLook.h"

#include <QApplication>
#include <QLocale>
#include <QScreen>

int main(int /*argc*/, char** argv)
{
    InstallFontSubstitutes();

    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    ApplyWindowLook();
    // The program ends when its window unloads, not when the last window on the screen closes:
    // it lives on with none while it sits in the notification area.
    QApplication::setQuitOnLastWindowClosed(false);

    // The disks the program reads: a drive set when one is named, else the machine's own.
    platform::InstallDiskBackend(platform::MachineDiskBackend());

    QtMessageBoxes boxes;
    platform::LinuxVolumes volumes;
    platform::BootClock clock;
    Form1 form({.Boxes = boxes,
                .ReadDrive = ReadDrive,
                .DecimalSeparator = QLocale::system().decimalPoint().toStdString(),
                .Volumes = volumes,
                .Ticks = clock});
    Form1View window(form, TwipsScale(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
    boxes.SetParent(&window);
    window.Load();
    return QApplication::exec();
}
