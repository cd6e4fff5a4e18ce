// The window's keys on Qt's offscreen platform: arrows in the option group select and read the
// next position, Tab follows the design's order, Space ticks a check box, Enter answers a
// message box with its default button.

#include "QtMessageBoxes.h"
#include "ViewFixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTest>
#include <QTimer>

#include <vector>

namespace {

class KeysTest : public ViewFixture {
protected:
    void SetUp() override
    {
        view.Load();
        QApplication::setActiveWindow(&view);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&view));
    }

    static void Press(Qt::Key key) { QTest::keyClick(QApplication::focusWidget(), key); }

    // The design name of the widget with the focus; the tab bar has none of its own.
    static QString Focused()
    {
        const QWidget* widget = QApplication::focusWidget();
        if (widget == nullptr)
            return {};
        return widget->objectName().isEmpty() ? widget->metaObject()->className()
                                              : widget->objectName();
    }

    std::vector<QString> TabStops(int count)
    {
        std::vector<QString> stops;
        for (int i = 0; i < count; ++i) {
            Press(Qt::Key_Tab);
            stops.push_back(Focused());
        }
        return stops;
    }
};

TEST_F(KeysTest, ArrowKeysSelectAndReadTheNextPosition)
{
    Find<QRadioButton>("Option1(0)").setFocus();
    Press(Qt::Key_Down);
    EXPECT_EQ(Find<QLabel>("Label12").text(), "Primary Slave : IDE Drive");
    EXPECT_TRUE(Find<QRadioButton>("Option1(1)").isChecked());
    EXPECT_FALSE(Find<QRadioButton>("Option1(0)").isChecked());
    EXPECT_EQ(Focused(), "Option1(1)");

    Press(Qt::Key_Up);
    EXPECT_EQ(Find<QLabel>("Label12").text(), "Primary Master : IDE Drive");
    // Round the group: back from the first is the last.
    Press(Qt::Key_Left);
    EXPECT_EQ(Focused(), "Option1(3)");
    EXPECT_EQ(Find<QLabel>("Label12").text(), "Secondary Slave : IDE Drive");
    Press(Qt::Key_Right);
    EXPECT_EQ(Focused(), "Option1(0)");
    EXPECT_EQ(form.State().SelectedDrive, 1);
}

TEST_F(KeysTest, TabFollowsTheDesignsOrder)
{
    // The option group is a single stop, at its selected button.
    Find<QTabBar>("").setFocus();
    EXPECT_EQ(TabStops(3), (std::vector<QString>{"Option1(0)", "List1", "QTabBar"}));
    form.Handle(Clicked(form.State().Option1[2]));
    view.Render();
    EXPECT_EQ(TabStops(1), std::vector<QString>{"Option1(2)"});

    OpenTab(1);
    Find<QTabBar>("").setFocus();
    EXPECT_EQ(TabStops(5),
              (std::vector<QString>{"Text1", "Slider1", "Check2", "Check1", "QTabBar"}));
}

TEST_F(KeysTest, SpaceTicksACheckBoxAndRaisesItsClick)
{
    OpenTab(1);
    auto& box = Find<QCheckBox>("Check1");
    box.setFocus();
    Press(Qt::Key_Space);
    EXPECT_EQ(form.State().Check1.Value, 1);
    EXPECT_EQ(form.State().SaveHtmlReport, 1); // its Click ran
    EXPECT_TRUE(box.isChecked());
    Press(Qt::Key_Space);
    EXPECT_EQ(form.State().SaveHtmlReport, 0);
    EXPECT_FALSE(box.isChecked());
}

TEST(MessageBoxKeys, EnterPressesTheDefaultButton)
{
    platform::QtMessageBoxes boxes;
    bool closedByEnter = false;
    QTimer::singleShot(0, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        // The plain classic kind: a button with a caption and no picture.
        ASSERT_NE(box->defaultButton(), nullptr);
        EXPECT_TRUE(box->defaultButton()->icon().isNull());
        QTest::keyClick(box, Qt::Key_Return);
        closedByEnter = !box->isVisible();
    });
    // Should Enter fail, the box still goes, and the test with it.
    QTimer::singleShot(5000, [] {
        if (QWidget* box = QApplication::activeModalWidget())
            box->close();
    });
    boxes.MsgBox("A line\r\nand another", platform::MsgBoxStyle::OkInformation, " Help");
    EXPECT_TRUE(closedByEnter);
}

} // namespace
