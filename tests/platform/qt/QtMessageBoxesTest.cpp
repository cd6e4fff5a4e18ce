// The Yes/No question as QMessageBox shows it: its default button answers Enter, Escape answers
// No, and the button pressed comes back.

#include "QtMessageBoxes.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using platform::MsgBoxResult;
using platform::MsgBoxStyle;

// One row of the table: the style the question is asked with, the action that answers the box once
// it shows, and the result MsgBox must return.
struct AnswerCase {
    const char* name;
    MsgBoxStyle style;
    std::function<void(QMessageBox&)> press;
    MsgBoxResult answer;
};

TEST(QtMessageBoxes, AnswerWithTheButtonPressed)
{
    // Turns a key into a press action, so each row of the table names only the key it sends.
    const auto key = [](Qt::Key pressed) {
        return [pressed](QMessageBox& box) { QTest::keyClick(&box, pressed); };
    };
    // Built from the buttons and icon alone, this style differs from YesNoQuestion in its default
    // button: Enter on it must answer Yes, where on YesNoQuestion it answers No.
    const MsgBoxStyle yesFirst{platform::MsgBoxButtons::YesNo, platform::MsgBoxIcon::Question};
    const AnswerCase cases[] = {
        {"Enter on the question", MsgBoxStyle::YesNoQuestion, key(Qt::Key_Return),
         MsgBoxResult::No},
        {"Escape", MsgBoxStyle::YesNoQuestion, key(Qt::Key_Escape), MsgBoxResult::No},
        {"Yes", MsgBoxStyle::YesNoQuestion,
         [](QMessageBox& box) { box.button(QMessageBox::Yes)->click(); }, MsgBoxResult::Yes},
        {"Enter with Yes the default", yesFirst, key(Qt::Key_Return), MsgBoxResult::Yes},
        {"Enter on a help box", MsgBoxStyle::OkInformation, key(Qt::Key_Return), MsgBoxResult::Ok},
    };
    platform::QtMessageBoxes boxes;
    for (const AnswerCase& c : cases) {
        SCOPED_TRACE(c.name);
        // MsgBox blocks in the box's own event loop, so the answer is queued first on a zero timer
        // and runs once that loop has shown the box as the active modal widget.
        QTimer::singleShot(0, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            // Tells only Question from Information, the two icons the table uses.
            EXPECT_EQ(box->icon(), c.style.Icon == platform::MsgBoxIcon::Question
                                       ? QMessageBox::Question
                                       : QMessageBox::Information);
            c.press(*box);
        });
        // Should the press fail, the box still goes, and the case with it.
        QTimer::singleShot(5000, [] {
            if (QWidget* box = QApplication::activeModalWidget())
                box->close();
        });
        EXPECT_EQ(boxes.MsgBox("Would you like to?", c.style, " Confirm"), c.answer);
    }
}

} // namespace
