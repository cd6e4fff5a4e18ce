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

INSTANTIATE_TEST_SUITE_P(Fractions, GradeRowTest,
                         testing::Values(RowCase{100, 6, HealthGrade::POOR},      // 0.618
                                         RowCase{100, 0, HealthGrade::POOR},      // 0.603
                                         RowCase{100, 97, HealthGrade::CRITICAL}, // 0.981
                                         RowCase{200, 51, HealthGrade::FAIR},     // 0.259
                                         RowCase{0, 0, HealthGrade::CRITICAL},    // 1
                                         RowCase{252, 0, HealthGrade::GOOD}));    // 0

// A fraction exactly on a boundary takes the worse grade.
INSTANTIATE_TEST_SUITE_P(Boundaries, GradeRowTest,
                         testing::Values(RowCase{182, 152, HealthGrade::CRITICAL}, // 0.7
                                         RowCase{152, 52, HealthGrade::POOR},      // 0.5
                                         RowCase{202, 52, HealthGrade::FAIR},      // 0.25
                                         RowCase{203, 52, HealthGrade::GOOD}));    // 0.245

INSTANTIATE_TEST_SUITE_P(
    OutsideTheScale, GradeRowTest,
    testing::Values(RowCase{253, 0, HealthGrade::GOOD}, // 253 to 255 are not rated
                    RowCase{253, 252, HealthGrade::GOOD}, RowCase{255, 255, HealthGrade::GOOD},
                    RowCase{100, 252, HealthGrade::CRITICAL}, // zero span: +infinity
                    RowCase{0, 252, HealthGrade::CRITICAL},
                    RowCase{252, 252, HealthGrade::GOOD}, // zero span, 0/0: no number
                    RowCase{0, 253, HealthGrade::GOOD},   // negative span
                    RowCase{252, 255, HealthGrade::GOOD}));

TEST(RateDriveHealth, WorstRowWins)
{
    EXPECT_EQ(RateDriveHealth({}), HealthGrade::GOOD);
    const std::vector<ShownRow> rows{{"A", 200, 51}, {"B", 100, 0}, {"C", 1, 20}, {"D", 252, 0}};
    EXPECT_EQ(RateDriveHealth(rows), HealthGrade::CRITICAL);
    EXPECT_EQ(RateDriveHealth(std::span(rows).first(2)), HealthGrade::POOR);
    EXPECT_EQ(RateDriveHealth(std::span(rows).first(1)), HealthGrade::FAIR);
    EXPECT_EQ(RateDriveHealth(std::span(rows).last(1)), HealthGrade::GOOD);
}

} // namespace
