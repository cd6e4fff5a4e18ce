#include "QtMessageBoxes.h"

#include <QMessageBox>
#include <QString>

namespace platform {

namespace {

QString FromText(std::string_view text)
{
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}

QMessageBox::Icon IconOf(MsgBoxIcon icon)
{
    switch (icon) {
    case MsgBoxIcon::Question:
        return QMessageBox::Question;
    case MsgBoxIcon::Exclamation:
        return QMessageBox::Warning;
    case MsgBoxIcon::Information:
        return QMessageBox::Information;
    case MsgBoxIcon::None:
        break;
    }
    return QMessageBox::NoIcon;
}

} // namespace

MsgBoxResult QtMessageBoxes::MsgBox(std::string_view prompt, MsgBoxStyle style,
                                    std::string_view title)
{
    QString text = FromText(prompt);
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    const bool yesNo = style.Buttons == MsgBoxButtons::YesNo;
    // The periodic check warns while the window sits hidden in the notification area: the box
    // then stands on its own, and always on top, so that it is seen.
    QWidget* parent = parent_ != nullptr && parent_->isVisible() ? parent_ : nullptr;
    QMessageBox box(IconOf(style.Icon), FromText(title), text,
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, parent);
    box.setTextFormat(Qt::PlainText);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    // Enter presses the default button wherever the focus is.
    if (yesNo) {
        box.setDefaultButton(style.DefaultButton == MsgBoxDefaultButton::Second ? QMessageBox::No
                                                                                : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    } else {
        box.setDefaultButton(QMessageBox::Ok);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return MsgBoxResult::Yes;
    case QMessageBox::No:
        return MsgBoxResult::No;
    default:
        return MsgBoxResult::Ok;
    }
}

} // namespace platform
