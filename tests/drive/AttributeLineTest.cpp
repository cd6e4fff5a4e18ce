/*
 * Checks that one SMART attribute becomes a fixed 56-character row. The row holds the id
 * right-aligned in three places, the name, then three numbers in fixed columns. A parameterized
 * table gives each attribute and its exact row, and a last test checks the header row has the same
 * width so the two line up.
 */
#include "AttributeLine.h"

#include <gtest/gtest.h>

namespace {

struct LineCase {
    SmartAttribute attribute;
    std::string line;
};

class AttributeLineTest : public testing::TestWithParam<LineCase> {};

// Both the text and the width are checked, so a long name cannot push the numbers out of place.
TEST_P(AttributeLineTest, FillsTheFiftySixCharacterColumns)
{
    const std::string line = FormatAttributeLine(GetParam().attribute);
    EXPECT_EQ(line, GetParam().line);
    EXPECT_EQ(line.size(), 56u);
}

// The 255 case fills the id and every number column to three digits. The 40-character name is cut
// to 32.
INSTANTIATE_TEST_SUITE_P(
    Lines, AttributeLineTest,
    testing::Values(LineCase{{9, "POWER ON HOURS COUNT", 98, 0, 98, 0},
                             "  9 POWER ON HOURS COUNT             98        0      98"},
                    LineCase{{255, "Unknown value (255)", 253, 255, 1, 0},
                             "255 Unknown value (255)             253      255       1"},
                    LineCase{{5, "REALLOCATION SECTOR COUNT", 100, 36, 100, 0},
                             "  5 REALLOCATION SECTOR COUNT       100       36     100"},
                    // A name wider than its column is cut so the numbers stay in their columns.
                    LineCase{{1, std::string(40, 'N'), 1, 2, 3, 0},
                             "  1 " + std::string(32, 'N') + "  1        2       3"}));

// The header must match the rows' width so its titles sit over their columns.
TEST(AttributeHeaderLineTest, HasTheSameWidth)
{
    EXPECT_EQ(AttributeHeaderLine().size(), 56u);
}

} // namespace
