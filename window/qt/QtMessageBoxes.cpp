#include "QtMessageBoxes.h"

#include <QMessageBox>
#include <QString>

namespace {

QString FromText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

void QtMessageBoxes::MsgBox(std::string_view prompt, MsgBoxStyle style, std::string_view title)
{
    const QMessageBox::Icon icon =
        style == MsgBoxStyle::OkExclamation ? QMessageBox::Warning : QMessageBox::Information;
    QString text = FromText(prompt);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // The periodic check warns while the window sits hidden in the notification area: the box
    // then stands on its own, and always on top, so that it is seen.
    QWidget* parent = parent_ != nullptr && parent_->isVisible() ? parent_ : nullptr;
    QMessageBox box(icon, FromText(title), text, QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok); // Enter presses it wherever the focus is
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.exec();
}
