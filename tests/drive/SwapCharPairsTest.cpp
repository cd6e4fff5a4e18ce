/*
 * Pins SwapCharPairs against fixed texts: each pair of characters is exchanged, an odd last
 * character comes back as a space, and NUL bytes are swapped like any other.
 */
#include "mSMARTCall.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct SwapCase {
    std::string input;
    std::string expected;
};

class SwapCharPairsTest : public testing::TestWithParam<SwapCase> {};

TEST_P(SwapCharPairsTest, ExchangesEveryPair)
{
    EXPECT_EQ(SwapCharPairs(GetParam().input), GetParam().expected);
}

// The NUL cases pass an explicit length of 4, because the constructor taking only a pointer would
// stop at the first NUL.
INSTANTIATE_TEST_SUITE_P(Texts, SwapCharPairsTest,
                         testing::Values(SwapCase{"BA", "AB"}, SwapCase{"BAD", "AB "},
                                         SwapCase{"", ""}, SwapCase{"X", " "},
                                         SwapCase{".120    ", "1.02    "},
                                         SwapCase{std::string("AB\0\0", 4),
                                                  std::string("BA\0\0", 4)}));

} // namespace
