// The identify texts: their swapped character pairs and the trimming every display shares.

#include "DriveText.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Tests the two text helpers that identify strings pass through. SwapCharPairs exchanges each pair
// of characters. An odd last character comes out as a blank. TrimmedDriveText cuts the text at its
// first NUL and then drops the blanks at either end. Each suite runs one check over a table of
// input and expected strings.
struct TextCase {
    std::string input;
    std::string expected;
};

class SwapCharPairsTest : public testing::TestWithParam<TextCase> {};

TEST_P(SwapCharPairsTest, ExchangesEveryPair)
{
    EXPECT_EQ(SwapCharPairs(GetParam().input), GetParam().expected);
}

// Traced cases: "BAD" swaps "BA" to "AB" and its lone "D" becomes a blank. The string(..., 4) form
// keeps embedded NULs, which a plain literal would stop at, so NUL bytes are shown to swap like
// any other character.
INSTANTIATE_TEST_SUITE_P(
    Texts, SwapCharPairsTest,
    testing::Values(TextCase{"BA", "AB"}, TextCase{"BAD", "AB "}, TextCase{"", ""},
                    TextCase{"X", " "}, TextCase{".120    ", "1.02    "},
                    TextCase{std::string("AB\0\0", 4), std::string("BA\0\0", 4)}));

class TrimmedDriveTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(TrimmedDriveTextTest, EndsAtTheFirstNulWithoutOuterBlanks)
{
    EXPECT_EQ(TrimmedDriveText(GetParam().input), GetParam().expected);
}

// The text is cut at the first NUL before trimming, so " AB \0CD " gives "AB" and "\0AB" gives "".
// Inner double blanks, as in the MAXTOR model, stay.
INSTANTIATE_TEST_SUITE_P(Texts, TrimmedDriveTextTest,
                         testing::Values(TextCase{"  SEAGATE ST9100821AS  ", "SEAGATE ST9100821AS"},
                                         TextCase{"MAXTOR  6L080J4", "MAXTOR  6L080J4"},
                                         TextCase{std::string(20, ' '), ""}, TextCase{"", ""},
                                         TextCase{std::string("2.9.09\0\0", 8), "2.9.09"},
                                         TextCase{std::string(" AB \0CD ", 8), "AB"},
                                         TextCase{std::string("\0AB", 3), ""}));

} // namespace
