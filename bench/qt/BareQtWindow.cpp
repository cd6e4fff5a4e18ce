// bare-qt-window TITLE WIDTH HEIGHT [LABELS]: the floors of the start-up benchmark, Qt's own cost
// of putting a window of the given size on the screen. Without LABELS, one QLabel and nothing
// else. With LABELS, a window as big as the main window in controls: a QTabWidget of three pages
// holding that many word-wrapped QLabels in grid layouts, in the dozen fonts the main window
// shows (the Debian families that stand in for its design fonts, at its sizes). No drives, no
// settings, no icon.

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QTabWidget>

#include <array>
#include <cstdlib>
#include <memory>

namespace {

struct LabelFont {
    const char* Family;
    double Points;
    bool Bold;
};

constexpr std::array<LabelFont, 11> kFonts{{
    {"Liberation Sans", 8.25, false},
    {"Liberation Sans", 8.25, true},
    {"Liberation Sans", 9.75, true},
    {"Liberation Sans", 14.25, true},
    {"Liberation Mono", 8.25, false},
    {"OCRA", 20.25, false},
    {"DejaVu Sans", 8.25, false},
    {"DejaVu Sans", 11.25, true},
    {"Liberation Sans Narrow", 8.25, false},
    {"Liberation Serif", 9.75, true},
    {"Liberation Sans", 8.0, false},
}};
constexpr int kPages = 3;
constexpr int kColumns = 3;

std::unique_ptr<QWidget> TabsOfLabels(int labels)
{
    auto window = std::make_unique<QTabWidget>();
    std::array<QGridLayout*, kPages> grids{};
    for (int page = 0; page < kPages; ++page) {
        auto* widget = new QWidget;
        grids[static_cast<std::size_t>(page)] = new QGridLayout(widget);
        window->addTab(widget, QStringLiteral("Page %1").arg(page + 1));
    }
    for (int i = 0; i < labels; ++i) {
        const LabelFont& design = kFonts[static_cast<std::size_t>(i) % kFonts.size()];
        auto* label = new QLabel(QStringLiteral("Caption of label %1").arg(i));
        label->setWordWrap(true);
        QFont font(QString::fromLatin1(design.Family));
        font.setPointSizeF(design.Points);
        font.setBold(design.Bold);
        label->setFont(font);
        const int onPage = i / kPages;
        grids[static_cast<std::size_t>(i % kPages)]->addWidget(label, onPage / kColumns,
                                                               onPage % kColumns);
    }
    return window;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 4 && argc != 5)
        return 2;
    int qtArgc = 1;
    char* qtArgv[] = {argv[0], nullptr};
    QApplication app(qtArgc, qtArgv);
    const QString title = QString::fromLocal8Bit(argv[1]);
    std::unique_ptr<QWidget> window =
        argc == 5 ? TabsOfLabels(std::atoi(argv[4])) : std::make_unique<QLabel>(title);
    window->setWindowTitle(title);
    window->resize(std::atoi(argv[2]), std::atoi(argv[3]));
    window->show();
    return QApplication::exec();
}
