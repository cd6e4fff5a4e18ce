/*
 * Pins how drive health is graded. GradeRow grades an attribute row by how much of the span
 * between its value and its threshold has been used up, and RateDriveHealth takes the worst grade
 * over a set of rows. NVMe rows are graded instead by their figure, according to their RowKind.
 * The cases cover exact band boundaries, values outside the rated scale, zero and negative spans,
 * and figures that are absent or not graded at all.
 */
#include "HealthRating.h"

#include <gtest/gtest.h>

#include <limits>
#include <optional>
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

// The commented fraction is (252 - current) / (252 - threshold): for 100 and 6 it is 152 / 246,
// about 0.618. Across these and the boundary cases, 0.7 and above grades CRITICAL, 0.5 and above
// POOR, 0.25 and above FAIR, and anything lower GOOD.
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

// A threshold of 252 makes the span zero. A current below 252 then divides a positive number by
// zero, giving CRITICAL, while a current of exactly 252 gives 0/0 and falls through to GOOD. A
// threshold above 252 makes the span negative and also grades GOOD.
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
    // Row by row: A is 52/201, FAIR; B is 152/252, POOR; C is 251/232, above 1 and so CRITICAL; D
    // is 0, GOOD. Each subrange below therefore takes the worst grade among the rows it keeps, and
    // an empty set grades GOOD.
    const std::vector<ShownRow> rows{{"A", 200, 51}, {"B", 100, 0}, {"C", 1, 20}, {"D", 252, 0}};
    EXPECT_EQ(RateDriveHealth(rows), HealthGrade::CRITICAL);
    EXPECT_EQ(RateDriveHealth(std::span(rows).first(2)), HealthGrade::POOR);
    EXPECT_EQ(RateDriveHealth(std::span(rows).first(1)), HealthGrade::FAIR);
    EXPECT_EQ(RateDriveHealth(std::span(rows).last(1)), HealthGrade::GOOD);
}

// An NVMe drive is graded by its log's figures, one row at a time; the drive takes the worst.
struct NvmeGradeCase {
    const char* name;
    RowKind kind;
    std::optional<std::uint64_t> figure;
    std::int16_t threshold;
    HealthGrade expected;
};

class NvmeGradeTest : public testing::TestWithParam<NvmeGradeCase> {};

TEST_P(NvmeGradeTest, GradesByWhatTheFigureCounts)
{
    const NvmeGradeCase& c = GetParam();
    // The current value is 0, which for a plain attribute row with threshold 0 grades CRITICAL
    // (see the 0,0 case). A GOOD result here therefore shows that the kind's figure, not the
    // current value, is what gets graded.
    const std::vector<ShownRow> rows{{"ROW", 0, c.threshold, c.kind, c.figure}};
    EXPECT_EQ(RateDriveHealth(rows), c.expected);
}

constexpr std::uint64_t kLargest = std::numeric_limits<std::uint64_t>::max();

// Spare is CRITICAL at or below its threshold, except that 0 against 0 counts as no spare figures
// and stays GOOD. Life left is FAIR at 30 or less and POOR at 10 or less, never worse. Any nonzero
// warning bit is CRITICAL, and error, temperature and usage rows never lower the grade.
INSTANTIATE_TEST_SUITE_P(
    Rows, NvmeGradeTest,
    testing::Values(
        NvmeGradeCase{"NoWarning", RowKind::WarningBits, 0, 0, HealthGrade::GOOD},
        NvmeGradeCase{"AnyWarningBit", RowKind::WarningBits, 0x10, 0, HealthGrade::CRITICAL},
        NvmeGradeCase{"TemperatureBit", RowKind::WarningBits, 0x02, 0, HealthGrade::CRITICAL},
        NvmeGradeCase{"SpareAboveThreshold", RowKind::Spare, 11, 10, HealthGrade::GOOD},
        NvmeGradeCase{"SpareAtThreshold", RowKind::Spare, 10, 10, HealthGrade::CRITICAL},
        NvmeGradeCase{"SpareBelowThreshold", RowKind::Spare, 3, 10, HealthGrade::CRITICAL},
        NvmeGradeCase{"NoSpareFigures", RowKind::Spare, 0, 0, HealthGrade::GOOD},
        NvmeGradeCase{"SpareGoneWithZeroThreshold", RowKind::Spare, 0, 1, HealthGrade::CRITICAL},
        NvmeGradeCase{"FullLife", RowKind::LifeLeft, 100, 0, HealthGrade::GOOD},
        NvmeGradeCase{"LifeAboveFair", RowKind::LifeLeft, 31, 0, HealthGrade::GOOD},
        NvmeGradeCase{"LifeAtFair", RowKind::LifeLeft, 30, 0, HealthGrade::FAIR},
        NvmeGradeCase{"LifeAbovePoor", RowKind::LifeLeft, 11, 0, HealthGrade::FAIR},
        NvmeGradeCase{"LifeAtPoor", RowKind::LifeLeft, 10, 0, HealthGrade::POOR},
        NvmeGradeCase{"WornOutIsNoWorseThanPoor", RowKind::LifeLeft, 0, 0, HealthGrade::POOR},
        NvmeGradeCase{"ErrorsAreNotGraded", RowKind::ErrorCount, kLargest, 0, HealthGrade::GOOD},
        NvmeGradeCase{"HotIsNotGraded", RowKind::Temperature, 90, 0, HealthGrade::GOOD},
        NvmeGradeCase{"NoTemperatureReading", RowKind::Temperature, std::nullopt, 0,
                      HealthGrade::GOOD},
        NvmeGradeCase{"CountersAreNotGraded", RowKind::UsageCount, kLargest, 0, HealthGrade::GOOD}),
    [](const auto& test) { return test.param.name; });

// QEMU's controller: no spare figures, full life, then a warning bit from the property.
TEST(RateDriveHealth, NvmeDriveTakesItsWorstRow)
{
    std::vector<ShownRow> rows{{"CRITICAL WARNING", 0, 0, RowKind::WarningBits, 0},
                               {"AVAILABLE SPARE", 0, 0, RowKind::Spare, 0},
                               {"LIFE LEFT", 0, 0, RowKind::LifeLeft, 100},
                               {"MEDIA/DATA INTEGRITY ERRORS", 0, 0, RowKind::ErrorCount, 0}};
    EXPECT_EQ(RateDriveHealth(rows), HealthGrade::GOOD);
    // A life-left figure of 8 is at or below 10, so it drags the drive to POOR. The spare row, 0
    // against 0, stays GOOD throughout.
    rows[2].Figure = 8;
    EXPECT_EQ(RateDriveHealth(rows), HealthGrade::POOR);
    // A nonzero warning bit outranks the POOR life row, so the whole drive grades CRITICAL.
    rows[0].Figure = 4;
    EXPECT_EQ(RateDriveHealth(rows), HealthGrade::CRITICAL);
}

} // namespace
