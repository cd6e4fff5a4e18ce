#include "HealthRating.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

struct RowCase {
    std::int16_t current;
    std::int16_t threshold;
    HealthGrade expected;
};

class GradeRowTest : public testing::TestWithParam<RowCase> {};

TEST_P(GradeRowTest, GradesFromTheConsumedFraction)
{
    EXPECT_EQ(GradeRow(GetParam().current, GetParam().threshold), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Fractions, GradeRowTest,
    testing::Values(RowCase{100, 6, HealthGrade::POOR},       // 0.618
                    RowCase{100, 0, HealthGrade::POOR},       // 0.603
                    RowCase{100, 97, HealthGrade::CRITICAL},  // 0.981
                    RowCase{200, 51, HealthGrade::FAIR},      // 0.259
                    RowCase{0, 0, HealthGrade::CRITICAL},     // 1
                    RowCase{252, 0, HealthGrade::GOOD}));     // 0

// A fraction exactly on a boundary takes the worse grade.
INSTANTIATE_TEST_SUITE_P(
    Boundaries, GradeRowTest,
    testing::Values(RowCase{182, 152, HealthGrade::CRITICAL},  // 0.7
                    RowCase{152, 52, HealthGrade::POOR},       // 0.5
                    RowCase{202, 52, HealthGrade::FAIR},       // 0.25
                    RowCase{203, 52, HealthGrade::GOOD}));     // 0.245

INSTANTIATE_TEST_SUITE_P(
    OutsideTheScale, GradeRowTest,
    testing::Values(RowCase{253, 0, HealthGrade::GOOD},       // 253 to 255 are not rated
                    RowCase{253, 252, HealthGrade::GOOD},
                    RowCase{255, 255, HealthGrade::GOOD},
                    RowCase{100, 252, HealthGrade::CRITICAL},  // zero span: +infinity
                    RowCase{0, 252, HealthGrade::CRITICAL},
                    RowCase{252, 252, HealthGrade::GOOD},      // zero span, 0/0: no number
                    RowCase{0, 253, HealthGrade::GOOD},        // negative span
                    RowCase{252, 255, HealthGrade::GOOD}));

constexpr OleColor kGreen = Rgb(0, 192, 0);
constexpr OleColor kYellow = Rgb(255, 255, 0);
constexpr OleColor kOrange = Rgb(255, 128, 0);
constexpr OleColor kRed = Rgb(255, 0, 0);

void Show(Form1State& form, std::vector<ShownRow> rows)
{
    form.RowsShown = static_cast<std::uint8_t>(rows.size());
    form.ShownRows = std::move(rows);
    RateDriveHealth(form);
}

// Only bar `lit` is coloured (with border width 2); the others are neutral.
void ExpectBar(const Form1State& form, std::size_t lit, OleColor colour)
{
    for (std::size_t bar = 0; bar < form.Shape1.size(); ++bar) {
        SCOPED_TRACE(bar);
        EXPECT_EQ(form.Shape1[bar].FillColor, bar == lit ? colour : SystemColours::ButtonFace);
        EXPECT_EQ(form.Shape1[bar].BorderWidth, bar == lit ? 2 : 1);
    }
}

TEST(RateDriveHealth, NoRowsIsGood)
{
    Form1State form;
    Show(form, {});
    ExpectBar(form, 0, kGreen);
    EXPECT_EQ(form.Label39.Caption, "GOOD");
}

TEST(RateDriveHealth, WorstRowWins)
{
    Form1State form;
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

TEST(RateDriveHealth, GoodAfterCriticalLeavesNoRedBehind)
{
    Form1State form;
    Show(form, {{"START STOP COUNT", 1, 20}});
    ASSERT_EQ(form.Label39.Caption, "CRITICAL");
    Show(form, {{"START STOP COUNT", 252, 20}});
    ExpectBar(form, 0, kGreen);
    EXPECT_EQ(form.Label39.Caption, "GOOD");
}

TEST(RateDriveHealth, RatesOnlyTheRowsShown)
{
    Form1State form;
    form.ShownRows = {{"A", 252, 0}, {"B", 1, 20}};
    form.RowsShown = 1;
    RateDriveHealth(form);
    EXPECT_EQ(form.Label39.Caption, "GOOD");
}

} // namespace
