// The Qt view without a display: widgets at their twips positions, in the substitute fonts,
// showing the form's state and forwarding clicks to it.

#include "AboutAnimation.h"
#include "ClassicLook.h"
#include "OffscreenArguments.h"
#include "SysTray.h"
#include "ViewFixture.h"
#include "WindowLook.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontInfo>
#include <QFontMetrics>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSlider>
#include <QTabBar>
#include <QTest>
#include <QTimer>

namespace {

using Form1ViewTest = ViewFixture;

TEST_F(Form1ViewTest, PlacesControlsAtTheirTwipsPositions)
{
    // At 15 twips per pixel, 7065 × 6510 twips give 471 × 434 pixels.
    EXPECT_EQ(view.size(), QSize(471, 434)); // 7065 x 6510 twips, no frame offscreen
    // 120 twips become the 8-pixel margins.
    EXPECT_EQ(Find<QWidget>("SSTab1").geometry(), QRect(8, 8, 455, 417));
    EXPECT_EQ(Find<QWidget>("Frame1").geometry(), QRect(16, 32, 123, 89));
    // An option button may grow to the right to keep its caption whole, never shrink.
    const QRect option = Find<QWidget>("Option1(3)").geometry();
    EXPECT_EQ(option.topLeft(), QPoint(8, 64));
    EXPECT_EQ(option.height(), 17);
    EXPECT_GE(option.width(), 105);
    // Text1 and Image1(3) are checked with tab 1 open.
    OpenTab(1);
    EXPECT_EQ(Find<QWidget>("Text1").geometry(), QRect(16, 52, 425, 114));
    EXPECT_EQ(Find<QWidget>("Image1(3)").geometry(), QRect(402, 8, 18, 18));
}

TEST_F(Form1ViewTest, UsesTheSubstituteFonts)
{
    // Label3's font is checked after a drive and its maker are shown and the view has rendered.
    form.ShowDrive(0);
    view.Render();
    EXPECT_EQ(QFontInfo(Find<QLabel>("Label3").font()).family(), "OCRA");
    // Condensed to the design font's width: each word of the long makers fits the label.
    form.ShowManufacturer("western");
    view.Render();
    EXPECT_LE(QFontMetrics(Find<QLabel>("Label3").font()).horizontalAdvance(" Western"), 145);
    form.ShowManufacturer("conner");
    view.Render();
    EXPECT_LE(QFontMetrics(Find<QLabel>("Label3").font()).horizontalAdvance("Peripherals"), 145);
    EXPECT_EQ(QFontInfo(Find<QLabel>("Label39").font()).family(), "Liberation Sans");
    OpenTab(1);
    EXPECT_EQ(QFontInfo(Find<QPlainTextEdit>("Text1").font()).family(), "Liberation Mono");
    EXPECT_EQ(QFontInfo(Find<QLabel>("Label12").font()).family(), "Liberation Sans");
}

TEST_F(Form1ViewTest, ForwardsAnOptionClickAndShowsTheOutcome)
{
    // The click goes through the form: the form's state and the view's label must agree, and only
    // the clicked button stays checked.
    Find<QRadioButton>("Option1(1)").click();
    EXPECT_EQ(form.State().Label12.Caption, "Primary Slave : IDE Drive");
    EXPECT_EQ(Find<QLabel>("Label12").text(), "Primary Slave : IDE Drive");
    EXPECT_TRUE(Find<QRadioButton>("Option1(1)").isChecked());
    EXPECT_FALSE(Find<QRadioButton>("Option1(0)").isChecked());
    // The two-line maker's label sits higher and is taller: top 280, height 895 twips (or
    // more, where the substitute font needs it to show both lines).
    const QLabel& maker = Find<QLabel>("Label3");
    EXPECT_EQ(maker.text(), " Western Digital");
    // 280 / 15 = 18.7 rounds to 19, and 895 / 15 = 59.7 rounds to the 60 checked below.
    EXPECT_EQ(maker.geometry().topLeft(), QPoint(8, 19));
    EXPECT_EQ(maker.width(), 145);
    EXPECT_GE(maker.height(), 60);
    // The label must also be tall enough for its wrapped text at that width.
    EXPECT_GE(maker.height(), maker.heightForWidth(145));
    OpenTab(1);
    EXPECT_EQ(Find<QPlainTextEdit>("Text1").toPlainText().toStdString(),
              "  4 START STOP COUNT                  1       20       1");
}

TEST_F(Form1ViewTest, ForwardsHelpClicksAndTabChanges)
{
    // A click on a help image opens the form's help box.
    QTest::mouseClick(&Find<QLabel>("Image1(2)"), Qt::LeftButton);
    ASSERT_EQ(world.boxes.shown.size(), 1u);
    EXPECT_EQ(world.boxes.shown[0].title, " Help");

    // Opening tab 2 sets SSTab1.Value and puts the credits at Top 2100.
    OpenTab(2);
    EXPECT_EQ(form.State().SSTab1.Value, 2);
    EXPECT_EQ(form.State().creditsscroll.Top, 2100);
}

TEST_F(Form1ViewTest, RendersOnlyWhatChanged)
{
    // Text set on the widget itself; Render must leave it while Label39's caption in the state is
    // unchanged.
    Find<QLabel>("Label39").setText("untouched");
    form.State().Label12.Caption = "Primary Master : IDE Drive";
    view.Render();
    EXPECT_EQ(Find<QLabel>("Label12").text(), "Primary Master : IDE Drive");
    EXPECT_EQ(Find<QLabel>("Label39").text(), "untouched");

    form.State().Label39.Caption = "GOOD";
    view.Render();
    EXPECT_EQ(Find<QLabel>("Label39").text(), "GOOD");
}

TEST_F(Form1ViewTest, TimersRunAsTheirDesignDataSays)
{
    EXPECT_FALSE(Find<QTimer>("Timer1").isActive());
    EXPECT_TRUE(Find<QTimer>("Timer2").isActive());
    EXPECT_EQ(Find<QTimer>("Timer2").interval(), 10000);

    // Enabling Timer1 in the state starts the Qt timer at the next Render.
    form.State().Timer1.Interval = 20;
    form.State().Timer1.Enabled = true;
    view.Render();
    EXPECT_TRUE(Find<QTimer>("Timer1").isActive());
    EXPECT_EQ(Find<QTimer>("Timer1").interval(), 20);
    // Its Timer event disables it, and the view stops it.
    EXPECT_TRUE(QTest::qWaitFor([this] { return !form.State().Timer1.Enabled; }, 2000));
    EXPECT_FALSE(Find<QTimer>("Timer1").isActive());
}

TEST_F(Form1ViewTest, ShowsTheListsItemsWithTheirToolTips)
{
    form.State().List1.Items = {"C:\\", "D:\\"};
    // The state's texts are UTF-8, and the widget's tooltip must be the same text decoded from
    // UTF-8.
    form.State().List1.ItemToolTips = {"/dev/sda2 on /", "/dev/sdb1 on /m\xC3\xBCll"};
    form.State().List1.ListIndex = 1;
    view.Render();
    const auto& list = Find<QListWidget>("List1");
    ASSERT_EQ(list.count(), 2);
    EXPECT_EQ(list.item(1)->text(), "D:\\");
    EXPECT_EQ(list.item(1)->toolTip(), QString::fromUtf8("/dev/sdb1 on /m\u00fcll"));
    EXPECT_EQ(list.currentRow(), 1);
}

TEST_F(Form1ViewTest, ForwardsAClickOnAVolume)
{
    // Of the two volumes, only D: gets clusters, which fill Label4(7) and Label4(8) once it is
    // picked.
    world.volumes.Volumes["C:\\"] = testsupport::FixedVolume("", 1, "ext4", 0, 0);
    world.volumes.Volumes["D:\\"] = testsupport::FixedVolume("", 2, "ext4", 0, 0);
    world.volumes.Volumes["D:\\"].Clusters = platform::VolumeClusters{64, 4096, 0, 0};
    form.FillVolumeList();
    view.Render();
    // Selecting row 1 in the widget forwards the index to the form, which shows that volume's
    // clusters.
    Find<QListWidget>("List1").setCurrentRow(1);
    EXPECT_EQ(form.State().List1.ListIndex, 1);
    EXPECT_EQ(Find<QLabel>("Label4(7)").text(), "4096");
    EXPECT_EQ(Find<QLabel>("Label4(8)").text(), "64");
}

// Timer3 and the animation wake the program only while the About tab is on the screen; the
// animation's frames come with the credits' ticks, once per pixel the credits move.
TEST_F(Form1ViewTest, TheAboutTabsMovingPartsRunOnlyWhileSeen)
{
    auto& credits = Find<QTimer>("Timer3");
    auto& frames = Find<QTimer>("ShockwaveFlash1");
    // The same name finds both the animation's QTimer and the AboutAnimation widget.
    auto& animation = Find<AboutAnimation>("ShockwaveFlash1");
    // After Load, tab 0 is open and neither timer runs.
    view.Load();
    EXPECT_FALSE(credits.isActive());
    EXPECT_FALSE(frames.isActive());

    OpenTab(2);
    EXPECT_TRUE(credits.isActive());
    // The credits step every 30 ms, while the animation's own timer stays off.
    EXPECT_EQ(credits.interval(), 30);
    EXPECT_FALSE(frames.isActive());
    // The fake clock moves on 1000, and the credits fall 500 twips, from 2100 to 1600.
    world.ticks.Now += 1000;
    EXPECT_TRUE(QTest::qWaitFor([this] { return form.State().creditsscroll.Top == 1600; }, 2000));
    EXPECT_EQ(animation.Frame(), 12);

    // Hiding the form stops both timers at the next Render, even with tab 2 open.
    form.State().Visible = false; // hidden, as in the notification area
    view.Render();
    EXPECT_FALSE(credits.isActive());
    EXPECT_FALSE(frames.isActive());

    form.State().Visible = true;
    // Another 1000 takes the credits down 500 more, to 1100.
    world.ticks.Now += 1000;
    view.Render();
    EXPECT_TRUE(credits.isActive());
    EXPECT_TRUE(QTest::qWaitFor([this] { return form.State().creditsscroll.Top == 1100; }, 2000));

    EXPECT_EQ(animation.Frame(), 0);

    OpenTab(0);
    EXPECT_FALSE(credits.isActive());
    EXPECT_FALSE(frames.isActive());
}

TEST_F(Form1ViewTest, LoadShowsTheWindowAndTheCloseBoxUnloadsIt)
{
    EXPECT_FALSE(view.isVisible());
    view.Load();
    EXPECT_TRUE(view.isVisible());
    EXPECT_EQ(Find<QLabel>("Label12").text(), "Primary Master : IDE Drive");

    // close() succeeds, and the form is unloaded with it.
    EXPECT_TRUE(view.close());
    EXPECT_FALSE(form.State().Loaded);
    EXPECT_FALSE(view.isVisible());
}

TEST_F(Form1ViewTest, ThePopupMenusExitUnloads)
{
    view.Load();
    // The popup menu's actions are found by their menu names.
    auto& exit = Find<QAction>("mPopExit");
    EXPECT_EQ(exit.text(), "&Exit");
    EXPECT_EQ(Find<QAction>("mPopRestore").text(), "&Restore");
    exit.trigger();
    EXPECT_FALSE(form.State().Loaded);
    EXPECT_FALSE(view.isVisible());
}

TEST_F(Form1ViewTest, ForwardsTheOptionsToTheForm)
{
    view.Load();
    OpenTab(1);
    auto& slider = Find<QSlider>("Slider1");
    // One step from the design's 30 gives 31 minutes, and the change starts Timer1.
    slider.triggerAction(QAbstractSlider::SliderSingleStepAdd);
    EXPECT_EQ(form.State().IntervalMinutes, 31);
    EXPECT_EQ(Find<QLabel>("Label10").text(), "31");
    EXPECT_TRUE(Find<QTimer>("Timer1").isActive());

    auto& warnings = Find<QCheckBox>("Check2");
    // Clicked 4 pixels in, on the box itself, at half the height.
    QTest::mouseClick(&warnings, Qt::LeftButton, {}, QPoint(4, warnings.height() / 2));
    EXPECT_EQ(form.State().WarnOnDrop, 0);
    EXPECT_FALSE(warnings.isChecked());

    OpenTab(0);
    slider.setValue(0); // monitoring off: the boxes grey out
    EXPECT_FALSE(warnings.isEnabled());
    // isHidden rather than isVisible: a label on a closed tab is never visible, but it must not be
    // hidden.
    EXPECT_FALSE(Find<QLabel>("Label17").isHidden()); // on a tab not shown now
}

TEST_F(Form1ViewTest, MinimisingHidesAndTheIconsClickShowsTheWindow)
{
    view.Load();
    // The Qt minimise reaches the form as Minimized and hides the window.
    view.setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(form.State().WindowState, FormWindowState::Minimized);
    EXPECT_FALSE(view.isVisible());

    // The icon message for icon 1 with a left-button release.
    view.WindowMessage(view.Handle(), kTrayIconMessage, 1, WM_LBUTTONUP);
    EXPECT_TRUE(view.isVisible());
    EXPECT_FALSE(view.isMinimized());
    EXPECT_EQ(form.State().WindowState, FormWindowState::Normal);
}

} // namespace

int main(int argc, char** argv)
{
    // Font substitutes are installed before the application is created.
    InstallFontSubstitutes();
    // QApplication gets an argument list built from the program name alone, while Google Test
    // parses the real command line.
    testsupport::OffscreenArguments qt(argv[0]);
    QApplication app(qt.argc, qt.argv);
    // The window look is applied once the application exists.
    ApplyWindowLook();
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
