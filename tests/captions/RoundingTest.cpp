// Halves to the even neighbour, exactly, across the whole range of the types used.

#include "Rounding.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

namespace {

TEST(RoundingTest, HalvesGoToTheEvenNeighbour)
{
    // 12.5 sits exactly halfway and 12 is even, so it stays; 13.5 goes up to the even 14.
    EXPECT_EQ(DivideRoundingHalfEven(125, 10), 12);
    EXPECT_EQ(DivideRoundingHalfEven(135, 10), 14);
    EXPECT_EQ(DivideRoundingHalfEven(1, 2), 0);
    EXPECT_EQ(DivideRoundingHalfEven(3, 2), 2);
    // Negative quotients mirror the positive ones: -12.5 goes to -12 and -13.5 to -14, rather than
    // rounding towards minus infinity.
    EXPECT_EQ(DivideRoundingHalfEven(-125, 10), -12);
    EXPECT_EQ(DivideRoundingHalfEven(-135, 10), -14);
}

TEST(RoundingTest, OtherValuesGoToTheNearest)
{
    EXPECT_EQ(DivideRoundingHalfEven(1249, 100), 12);
    EXPECT_EQ(DivideRoundingHalfEven(1251, 100), 13);
    EXPECT_EQ(DivideRoundingHalfEven(-1251, 100), -13);
    EXPECT_EQ(DivideRoundingHalfEven(2, 3), 1);
    EXPECT_EQ(DivideRoundingHalfEven(7, 7), 1);
}

TEST(RoundingTest, NoOverflowAtTheEndsOfTheRange)
{
    constexpr std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    EXPECT_EQ(DivideRoundingHalfEven(max, max), 1u);
    EXPECT_EQ(DivideRoundingHalfEven(max, std::uint64_t{2}), max / 2 + 1); // x.5, odd: up
    EXPECT_EQ(DivideRoundingHalfEven(max - 1, max), 1u);
    // max is odd, so max / 2 is (max - 1) / 2 and the quotient falls just under one half, rounding
    // to 0, while (max - 1) / max above is just under 1 and rounds up.
    EXPECT_EQ(DivideRoundingHalfEven(max / 2, max), 0u);
}

} // namespace
