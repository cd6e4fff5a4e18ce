/*
 * Checks CapacityText over a table of megabyte totals and separators, each case running as its own
 * parameterised test.
 */
#include "CapacityText.h"

#include <gtest/gtest.h>

namespace {

struct CapacityCase {
    std::int32_t totalVolumeMB;
    const char* separator;
    const char* expected;
};

class CapacityTextTest : public testing::TestWithParam<CapacityCase> {};

TEST_P(CapacityTextTest, GeneralNumberFormInGigabytes)
{
    EXPECT_EQ(CapacityText(GetParam().totalVolumeMB, GetParam().separator), GetParam().expected);
}

// The cases fix 1000 MB to the gigabyte (20480 gives 20.48) and drop trailing zeros together with
// the separator (3000 gives 3). They also keep the sign and print both int32 extremes without
// overflow.
INSTANTIATE_TEST_SUITE_P(
    Totals, CapacityTextTest,
    testing::Values(CapacityCase{0, ".", "0 GB"}, CapacityCase{20480, ".", "20.48 GB"},
                    CapacityCase{1234, ".", "1.234 GB"}, CapacityCase{3000, ".", "3 GB"},
                    CapacityCase{1, ".", "0.001 GB"}, CapacityCase{-1500, ".", "-1.5 GB"},
                    CapacityCase{240000, ".", "240 GB"},
                    CapacityCase{2147483647, ".", "2147483.647 GB"},
                    CapacityCase{-2147483647 - 1, ".", "-2147483.648 GB"},
                    CapacityCase{20480, ",", "20,48 GB"}, CapacityCase{3000, ",", "3 GB"}));

} // namespace
