// The Options frame: the slider's interval and its delayed save, the two check boxes.

#include "MonitoringFixture.h"

namespace {

class OptionsTest : public MonitoringTest {
protected:
    OptionsTest() { form.Form_Load(); } // a first start: interval 30, warnings on, no report

    // Line `number` (from 1) of the state file.
    std::string FileLine(std::size_t number)
    {
        // This skips number − 1 CR LF pairs, then returns the text up to the next pair; each value
        // is stored with a space on each side, as in " 45 ".
        std::size_t start = 0;
        for (std::size_t line = 1; line < number; ++line)
            start = StateFile().find("\r\n", start) + 2;
        return StateFile().substr(start, StateFile().find("\r\n", start) - start);
    }
};

struct SliderCase {
    int value;
    const char* unit;
    bool monitoringOff;
    // The expected counts are six per minute (45 gives 270), which matches Timer2's 10000 ms
    // interval in Form1Design.
    std::int16_t checkTicks;
};

class SliderTest : public OptionsTest, public testing::WithParamInterface<SliderCase> {};

TEST_P(SliderTest, ShowsTheIntervalAndEnablesTheBoxes)
{
    form.Handle(ValueChanged(state.Slider1, GetParam().value));
    EXPECT_EQ(state.IntervalMinutes, GetParam().value);
    EXPECT_EQ(state.Label10.Caption, std::to_string(GetParam().value));
    EXPECT_EQ(state.Label11.Caption, GetParam().unit);
    EXPECT_EQ(state.Label17.Visible, GetParam().monitoringOff);
    EXPECT_EQ(state.Check1.Enabled, !GetParam().monitoringOff);
    EXPECT_EQ(state.Check2.Enabled, !GetParam().monitoringOff);
    EXPECT_EQ(state.CheckTicks, GetParam().checkTicks);
    // Disabled boxes keep their values.
    EXPECT_EQ(state.Check2.Value, 1);
    EXPECT_EQ(state.WarnOnDrop, 1);
}

// A value of 0 turns monitoring off: Label17 shows and both boxes are disabled. The unit reads
// "Minute" for 0 and 1 and "Minutes" from 2 on.
INSTANTIATE_TEST_SUITE_P(Values, SliderTest,
                         testing::Values(SliderCase{0, "Minute", true, 0},
                                         SliderCase{1, "Minute", false, 6},
                                         SliderCase{2, "Minutes", false, 12},
                                         SliderCase{45, "Minutes", false, 270},
                                         SliderCase{60, "Minutes", false, 360}));

TEST_F(OptionsTest, TheSliderSavesWhenItsTimerElapses)
{
    const int writes = world.files.Writes;
    form.Handle(ValueChanged(state.Slider1, 40));
    // Two moves before the timer fires give one save, and it holds the last value, 45.
    form.Handle(ValueChanged(state.Slider1, 45));
    EXPECT_EQ(world.files.Writes, writes);
    EXPECT_TRUE(state.Timer1.Enabled);
    EXPECT_EQ(state.Timer1.Interval, 5000);

    // When the timer elapses, it writes the state file once and stops Timer1.
    form.Handle(TimerElapsed(state.Timer1));
    EXPECT_FALSE(state.Timer1.Enabled);
    EXPECT_EQ(world.files.Writes, writes + 1);
    EXPECT_EQ(FileLine(2), " 45 ");

    form.Handle(ValueChanged(state.Slider1, 0)); // a move after the save arms the timer again
    EXPECT_TRUE(state.Timer1.Enabled);
    form.Handle(TimerElapsed(state.Timer1));
    EXPECT_EQ(FileLine(2), " 0 ");
}

TEST_F(OptionsTest, ExitingWithASaveStillPendingSavesFirst)
{
    form.Handle(ValueChanged(state.Slider1, 15));
    form.Handle(MenuChosen(state.mPopupSys.Items[1]));
    EXPECT_EQ(FileLine(2), " 15 ");
    EXPECT_FALSE(state.Timer1.Enabled);
}

TEST_F(OptionsTest, CheckBoxesSaveAtOnce)
{
    form.Handle(Clicked(state.Check2));
    EXPECT_EQ(state.WarnOnDrop, 0);
    EXPECT_EQ(FileLine(3), " 0 ");
    form.Handle(Clicked(state.Check1));
    EXPECT_EQ(state.SaveHtmlReport, 1);
    EXPECT_EQ(FileLine(4), " 1 ");
}

TEST_F(OptionsTest, DisabledBoxesTakeNoClicks)
{
    // An interval of 0 disables both boxes, so the clicks below change no value and write nothing.
    form.Handle(ValueChanged(state.Slider1, 0));
    const int writes = world.files.Writes;
    form.Handle(Clicked(state.Check2));
    form.Handle(Clicked(state.Check1));
    EXPECT_EQ(state.Check2.Value, 1);
    EXPECT_EQ(state.Check1.Value, 0);
    EXPECT_EQ(world.files.Writes, writes);
}

TEST_F(OptionsTest, AnUnwritableFolderKeepsTheSettingsInMemory)
{
    const std::string before = StateFile();
    // With every write failing, the click and the slider save still change the values in memory,
    // while the file keeps its old text.
    world.files.Writable = false;
    form.Handle(Clicked(state.Check2));
    form.Handle(ValueChanged(state.Slider1, 5));
    form.Handle(TimerElapsed(state.Timer1));
    EXPECT_EQ(state.WarnOnDrop, 0);
    EXPECT_EQ(state.IntervalMinutes, 5);
    EXPECT_EQ(StateFile(), before);
}

} // namespace
