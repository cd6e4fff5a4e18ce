// Quillaro: the main window on the screen. The program reads no command line and no
// environment of its own; Qt gets only the program's name.

#include "Form1.h"
#include "Form1View.h"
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

    QtMessageBoxes boxes;
    Form1 form(boxes, QLocale::system().decimalPoint().toStdString());
    form.Load();

    Form1View window(form, TwipsScale(QGuiApplication::primaryScreen()->logicalDotsPerInchX()));
    boxes.SetParent(&window);
    window.show();
    return QApplication::exec();
}
