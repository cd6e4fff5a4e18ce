// bare-qt-window TITLE WIDTH HEIGHT: the floor of the start-up benchmark, Qt's own cost of
// putting one window on the screen: a QLabel of the given size, nothing else.

#include <QApplication>
#include <QLabel>

#include <cstdlib>

int main(int argc, char** argv)
{
    if (argc != 4)
        return 2;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    QLabel label(QString::fromLocal8Bit(argv[1]));
    label.setWindowTitle(label.text());
    label.resize(std::atoi(argv[2]), std::atoi(argv[3]));
    label.show();
    return QApplication::exec();
}
