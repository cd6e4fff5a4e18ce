#include "Form1Window.h"

#include "SkipTaskbar.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <algorithm>

namespace uninstaller {

namespace {

QRect ToQRect(const PixelRect& rect)
{
    return {rect.Left, rect.Top, rect.Width, rect.Height};
}

} // namespace

Form1Window::Form1Window(Form1& form)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                           Qt::WindowCloseButtonHint |
                           Qt::MSWindowsFixedSizeDialogHint), // fixed border, no taskbar button
      form_(form)
{
    const QScreen& screen = *QGuiApplication::primaryScreen();
    const TwipsScale scale(screen.logicalDotsPerInchX());
    setWindowTitle(QString::fromStdString(Form1::Caption));
    setWindowIcon(style()->standardIcon(QStyle::SP_DriveHDIcon));

    auto* label1 = new QLabel(QString::fromStdString(form_.Label1Caption()), this);
    label1->setObjectName("Label1");
    label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label1->setWordWrap(true);
    QRect labelRect = ToQRect(scale.ToPixels(Form1::Label1Rect));
    const QRect buttonRect = ToQRect(scale.ToPixels(Form1::Command1Rect));
    // A report of what stays can take more lines than fit above the button: the button and the
    // window bottom move down by what the text needs.
    const int needed = label1->heightForWidth(labelRect.width());
    const int growth = std::max(0, needed - (buttonRect.top() - labelRect.top()));
    labelRect.setHeight(std::max(labelRect.height(), needed));
    label1->setGeometry(labelRect);

    auto* command1 = new QPushButton(Form1::Command1Caption, this);
    command1->setObjectName("Command1");
    command1->setGeometry(buttonRect.translated(0, growth));
    command1->setDefault(true);
    connect(command1, &QPushButton::clicked, this, &QWidget::close);

    setFixedSize(scale.ToPixels(Form1::Width), scale.ToPixels(Form1::Height) + growth);

    move(screen.availableGeometry().center() - rect().center());
    SkipTaskbar(*this, true);
}

// A utility window is not enough for every taskbar: the window states it, and Qt rewrites that
// state on every show.
void Form1Window::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    SkipTaskbar(*this, true);
}

void Form1Window::closeEvent(QCloseEvent* event)
{
    form_.Command1_Click();
    event->accept();
    QApplication::quit();
}

} // namespace uninstaller
