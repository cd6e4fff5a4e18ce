// The help pictures, the tab control and the toolkit's rules for raising Click events.

#include "FakeWorld.h"
#include "Form1.h"
#include "HelpTexts.h"
#include "ToolkitEvents.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

class EventsTest : public testing::Test {
protected:
    EventsTest()
    {
        for (DriveReport& drive : world.drives) {
            drive.Kind = DriveKind::IdeDrive;
            drive.Model = "MAXTOR";
        }
    }

    FakeWorld world;
    std::vector<DriveSlot>& reads = world.reads;
    FakeMessageBoxes& boxes = world.boxes;
    Form1 form{world.Services()};
    Form1State& state = form.State();
};

TEST_F(EventsTest, HelpPicturesShowTheirFramesText)
{
    form.ShowDrive(0);
    const Form1State before = state;

    for (int index = -1; index <= 6; ++index)
        form.Handle({ControlAction::Click, "Image1", index});

    // One information box per picture, each with its own text; none for a picture that
    // does not exist.
    ASSERT_EQ(boxes.shown.size(), 6u);
    std::set<std::string> texts;
    for (std::size_t i = 0; i < boxes.shown.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(boxes.shown[i].prompt, HelpText(static_cast<int>(i)));
        EXPECT_FALSE(boxes.shown[i].prompt.empty());
        EXPECT_EQ(boxes.shown[i].title, " Help");
        EXPECT_EQ(boxes.shown[i].style.Value(), 64u);
        texts.insert(boxes.shown[i].prompt);
    }
    EXPECT_EQ(texts.size(), 6u);
    // The health bar's help names the colour of each grade, line by line.
    const std::string& bar = boxes.shown[2].prompt;
    EXPECT_LT(bar.find("Green"), bar.find("Yellow"));
    EXPECT_LT(bar.find("Orange"), bar.find("Red"));
    EXPECT_NE(bar.find("\r\n"), std::string::npos);
    // Nothing else changes: no drive read, the same screen.
    EXPECT_EQ(reads.size(), 1u);
    EXPECT_EQ(state.Label12.Caption, before.Label12.Caption);
    EXPECT_EQ(state.Label3.Caption, before.Label3.Caption);
    EXPECT_EQ(state.SelectedDrive, before.SelectedDrive);
    EXPECT_EQ(state.SSTab1.Value, before.SSTab1.Value);
}

TEST_F(EventsTest, ClickingAnotherPositionShowsIt)
{
    form.Handle(Clicked(state.Option1[2]));
    EXPECT_EQ(reads, std::vector<DriveSlot>{2});
    EXPECT_EQ(state.Option1[0].Value, 0);
    EXPECT_EQ(state.Option1[2].Value, 1);
    EXPECT_EQ(state.Label12.Caption, "Secondary Master : IDE Drive");

    // The button already selected raises no Click.
    form.Handle(Clicked(state.Option1[2]));
    EXPECT_EQ(reads.size(), 1u);
}

TEST_F(EventsTest, ArrowKeysStepRoundTheOptionGroup)
{
    form.Handle(Clicked(state.Option1[0]));
    reads.clear();
    // Each step marks the button it lands on and reads that position.
    EXPECT_EQ(form.Handle(KeyStepped(state.Option1[0], true)), &state.Option1[1]);
    EXPECT_EQ(form.Handle(KeyStepped(state.Option1[1], false)), &state.Option1[0]);
    EXPECT_EQ(form.Handle(KeyStepped(state.Option1[0], false)), &state.Option1[3]);
    EXPECT_EQ(form.Handle(KeyStepped(state.Option1[3], true)), &state.Option1[0]);
    EXPECT_EQ(reads, (std::vector<DriveSlot>{1, 0, 3, 0}));
    EXPECT_EQ(state.Option1[0].Value, 1);
    EXPECT_EQ(state.Option1[3].Value, 0);

    // A disabled or hidden button is passed over.
    state.Option1[1].Enabled = false;
    state.Option1[2].Visible = false;
    EXPECT_EQ(form.Handle(KeyStepped(state.Option1[0], true)), &state.Option1[3]);
    EXPECT_EQ(reads.back(), 3);
    EXPECT_EQ(state.Label12.Caption, "Secondary Slave : IDE Drive");
}

TEST_F(EventsTest, ShowDriveLeavesTheSelectedButtonAlone)
{
    form.ShowDrive(3);
    EXPECT_EQ(state.Option1[0].Value, 1);
    EXPECT_EQ(state.Option1[3].Value, 0);
}

TEST_F(EventsTest, ChoosingTheAboutTabRestartsTheCredits)
{
    state.creditsscroll.Top = -1234;
    form.Handle(ValueChanged(state.SSTab1, 1));
    EXPECT_EQ(state.SSTab1.Value, 1);
    EXPECT_EQ(state.creditsscroll.Top, -1234);

    form.Handle(ValueChanged(state.SSTab1, 2));
    EXPECT_EQ(state.SSTab1.Value, 2);
    EXPECT_EQ(state.creditsscroll.Top, 2100);
}

TEST(ToolkitEvents, TabClickGetsThePreviousTab)
{
    Control tabs;
    std::vector<int> previous;
    ChangeTab(tabs, 2, [&](int tab) { previous.push_back(tab); });
    ChangeTab(tabs, 2, [&](int tab) { previous.push_back(tab); });
    ChangeTab(tabs, 1, [&](int tab) { previous.push_back(tab); });
    EXPECT_EQ(previous, (std::vector<int>{0, 2}));
}

} // namespace
