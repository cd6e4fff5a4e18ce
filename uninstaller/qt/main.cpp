// Un-Installer: removes Quillaro's autostart entry and the files of its program folder after
// the user confirms.

#include "ClassicLook.h"
#include "Form1.h"
#include "Form1Window.h"
#include "QtMsgBox.h"

#include <QApplication>

#include <filesystem>

int main(int argc, char* argv[])
{
    InstallFontSubstitutes();
    QApplication app(argc, argv);
    ApplyClassicLook();
    uninstaller::Form1 form(
        uninstaller::QtMsgBox,
        std::filesystem::path(QApplication::applicationFilePath().toStdString()));
    form.Load();
    if (!form.IsLoaded())
        return 0;
    uninstaller::Form1Window window(form);
    window.show();
    return QApplication::exec();
}
