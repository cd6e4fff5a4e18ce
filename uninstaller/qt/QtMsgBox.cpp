/*
 * Maps the runtime's numeric message box style onto a QMessageBox, and the pressed button back
 * onto the runtime's answer codes.
 */
#include "QtMsgBox.h"

#include "MsgBox.h"

#include <QMessageBox>

namespace uninstaller {

namespace {

constexpr int ButtonsMask = 0x0F;
constexpr int IconMask = 0xF0;
constexpr int DefaultButtonMask = 0xF00;
constexpr int vbOK = 1;

QMessageBox::Icon IconOf(int style)
{
    // Only the icon bits count: 0x20 is vbQuestion, and any value without a case shows no icon.
    switch (style & IconMask) {
    case 16:
        return QMessageBox::Critical;
    case vbQuestion:
        return QMessageBox::Question;
    case 48:
        return QMessageBox::Warning;
    case 64:
        return QMessageBox::Information;
    default:
        return QMessageBox::NoIcon;
    }
}

} // namespace

int QtMsgBox(const std::string& prompt, int style, const std::string& title)
{
    const bool yesNo = (style & ButtonsMask) == vbYesNo;
    QMessageBox box(IconOf(style), QString::fromStdString(title), QString::fromStdString(prompt),
                    yesNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    if (yesNo) {
        // With vbDefaultButton2, No is the default, so Enter declines; otherwise Yes is the
        // default.
        box.setDefaultButton((style & DefaultButtonMask) == vbDefaultButton2 ? QMessageBox::No
                                                                             : QMessageBox::Yes);
        box.setEscapeButton(QMessageBox::No);
    }
    switch (box.exec()) {
    case QMessageBox::Yes:
        return vbYes;
    case QMessageBox::No:
        return vbNo;
    // An OK box answers vbOK, as does any other result of exec.
    default:
        return vbOK;
    }
}

} // namespace uninstaller
