// The window design as the view builds it: names, containers and the look at load time.

#include "Form1State.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

namespace {

// Walks AllControls in its order: every name appears once, any named container must already have
// been listed, and a control placed on a tab page (TabPage 0 or more) must sit in SSTab1.
TEST(Form1Design, EveryContainerComesBeforeItsControls)
{
    const Form1State form;
    std::set<std::string> seen;
    for (const Control* control : form.AllControls()) {
        SCOPED_TRACE(control->Name);
        EXPECT_TRUE(seen.insert(control->Name).second) << "listed twice";
        if (!control->Container.empty()) {
            EXPECT_TRUE(seen.count(control->Container)) << "container " << control->Container;
        }
        if (control->TabPage >= 0) {
            EXPECT_EQ(control->Container, "SSTab1");
        }
    }
}

// Listing runs the design again, but changes nothing and lists this state's own controls.
TEST(Form1Design, ListingLeavesTheControlsAsTheyAre)
{
    Form1State form;
    form.Label3.Caption = "Maxtor";
    const auto all = form.AllControls();
    EXPECT_EQ(form.Label3.Caption, "Maxtor");
    EXPECT_NE(std::find(all.begin(), all.end(), &form.Label3), all.end());
    EXPECT_NE(std::find(all.begin(), all.end(), &form.Timer4), all.end());
    // Each listed pointer must fall within this Form1State's own bytes, so the list names this
    // object's members rather than those of a copy or of another state.
    const auto* begin = reinterpret_cast<const char*>(&form);
    for (const Control* control : all) {
        const auto* at = reinterpret_cast<const char*>(control);
        EXPECT_TRUE(at >= begin && at < begin + sizeof form) << control->Name;
    }
}

// The view forwards a click on an element of a control array with that element's index.
TEST(Form1Design, ArrayElementsKnowTheirIndex)
{
    const Form1State form;
    // Element i of a control array must carry Index i and the name "Array(i)", e.g. the third
    // Option1 is "Option1(2)" with Index 2; a control outside any array, as Label3 below, carries
    // -1.
    const auto expectIndexes = [](const auto& array, const std::string& name) {
        for (std::size_t i = 0; i < array.size(); ++i) {
            EXPECT_EQ(array[i].Index, static_cast<int>(i));
            EXPECT_EQ(array[i].Name, name + "(" + std::to_string(i) + ")");
        }
    };
    expectIndexes(form.Option1, "Option1");
    expectIndexes(form.Image1, "Image1");
    expectIndexes(form.Label4, "Label4");
    expectIndexes(form.Shape1, "Shape1");
    expectIndexes(form.Label29, "Label29");
    EXPECT_EQ(form.Label3.Index, -1);
}

TEST(Form1Design, StartsEmptyOnTheFirstTab)
{
    const Form1State form;
    EXPECT_EQ(form.Caption, "Quillaro v1.0");
    EXPECT_EQ(form.Width, 7065);
    EXPECT_EQ(form.Height, 6510);
    EXPECT_EQ(form.SSTab1.Value, 0);
    EXPECT_EQ(form.Option1[0].Value, 1);
    EXPECT_EQ(form.Label12.Caption, "");
    EXPECT_EQ(form.Text1.Caption, "");
    EXPECT_EQ(form.Label39.Caption, "");
    EXPECT_EQ(form.SelectedDrive, 0);
    EXPECT_EQ(form.RowsShown, 0);
    EXPECT_EQ(form.TotalVolumeMB, 0);
    // Every bar of Shape1 starts in the button-face colour.
    for (const Control& bar : form.Shape1)
        EXPECT_EQ(bar.FillColor, SystemColours::ButtonFace);
}

} // namespace
