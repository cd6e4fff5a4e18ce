// The health bar: the grade of the rows on display as one lit bar and a caption.

#include "HealthBar.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// These are the four grade colours. ExpectBar's calls below pair them with bars 0 (GOOD) through 3
// (CRITICAL).
constexpr OleColor kGreen = Rgb(0, 192, 0);
constexpr OleColor kYellow = Rgb(255, 255, 0);
constexpr OleColor kOrange = Rgb(255, 128, 0);
constexpr OleColor kRed = Rgb(255, 0, 0);

// RowsShown is set to the full count, so every row given is rated; RatesOnlyTheRowsShown sets the
// two apart.
void Show(Form1State& form, std::vector<ShownRow> rows)
{
    form.RowsShown = static_cast<std::uint8_t>(rows.size());
    form.ShownRows = std::move(rows);
    ShowDriveHealth(form);
}

// Only bar `lit` is coloured (with border width 2); the others are neutral.
void ExpectBar(const Form1State& form, std::size_t lit, OleColor colour)
{
    for (std::size_t bar = 0; bar < form.Shape1.size(); ++bar) {
        SCOPED_TRACE(bar);
        // Unlit bars get the system button-face colour, so a bar lit by an earlier call must be
        // reset.
        EXPECT_EQ(form.Shape1[bar].FillColor, bar == lit ? colour : SystemColours::ButtonFace);
        EXPECT_EQ(form.Shape1[bar].BorderWidth, bar == lit ? 2 : 1);
    }
}

TEST(HealthBar, NoRowsIsGood)
{
    Form1State form;
    Show(form, {});
    ExpectBar(form, 0, kGreen);
    EXPECT_EQ(form.Label39.Caption, "GOOD");
}

TEST(HealthBar, WorstRowWins)
{
    Form1State form;
    // Removing one row at a time shows what each row decides: C makes the grade CRITICAL, then B
    // makes it POOR, then A makes it FAIR.
    Show(form, {{"A", 200, 51}, {"B", 100, 0}, {"C", 1, 20}, {"D", 252, 0}});
    ExpectBar(form, 3, kRed);
    EXPECT_EQ(form.Label39.Caption, "CRITICAL");

    Show(form, {{"A", 200, 51}, {"B", 100, 0}, {"D", 252, 0}});
    ExpectBar(form, 2, kOrange);
    EXPECT_EQ(form.Label39.Caption, "POOR");

    Show(form, {{"D", 252, 0}, {"A", 200, 51}});
    ExpectBar(form, 1, kYellow);
    EXPECT_EQ(form.Label39.Caption, "FAIR");
}

TEST(HealthBar, GoodAfterCriticalLeavesNoRedBehind)
{
    Form1State form;
    Show(form, {{"START STOP COUNT", 1, 20}});
    ASSERT_EQ(form.Label39.Caption, "CRITICAL");
    // The same row at 252 rates GOOD, and bar 3 goes back to neutral.
    Show(form, {{"START STOP COUNT", 252, 20}});
    ExpectBar(form, 0, kGreen);
    EXPECT_EQ(form.Label39.Caption, "GOOD");
}

TEST(HealthBar, RatesOnlyTheRowsShown)
{
    Form1State form;
    form.ShownRows = {{"A", 252, 0}, {"B", 1, 20}};
    // Only A is counted; B, which would rate critical, lies beyond RowsShown.
    form.RowsShown = 1;
    ShowDriveHealth(form);
    EXPECT_EQ(form.Label39.Caption, "GOOD");
}

} // namespace
