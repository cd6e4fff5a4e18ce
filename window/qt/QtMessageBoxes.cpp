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
    QMessageBox box(icon, FromText(title), text, QMessageBox::Ok, parent_);
    box.setTextFormat(Qt::PlainText);
    box.setDefaultButton(QMessageBox::Ok); // Enter presses it wherever the focus is
    box.exec();
}
