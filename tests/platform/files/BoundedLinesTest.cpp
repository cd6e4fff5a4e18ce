// Cutting bytes into lines: line ends, the limits, and the same lines whatever the chunks.

#include "BoundedLines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::BoundedLines;
using platform::LineLimits;
using Lines = std::vector<std::string>;

// name becomes the parameterised test's name through the lambda that closes
// INSTANTIATE_TEST_SUITE_P.
struct LinesCase {
    const char* name;
    std::string bytes;
    LineLimits limits;
    Lines expected;
};

// At most 10 lines of at most 64 bytes each, which is more than any case here reaches; {2, 64}
// below stops after two lines.
constexpr LineLimits kRoomy{10, 64};

class BoundedLinesTest : public testing::TestWithParam<LinesCase> {};

TEST_P(BoundedLinesTest, WholeBytes)
{
    BoundedLines lines(GetParam().limits);
    lines.Feed(GetParam().bytes);
    // Finish is called on an rvalue, so the reader is consumed once it hands over its lines.
    EXPECT_EQ(std::move(lines).Finish(), GetParam().expected);
}

// The expected lines must match WholeBytes, so splitting the bytes can never change the lines, not
// even when a CR and its LF arrive in separate feeds.
TEST_P(BoundedLinesTest, OneByteAtATime)
{
    BoundedLines lines(GetParam().limits);
    for (const char byte : GetParam().bytes)
        if (!lines.Feed(std::string(1, byte)))
            break;
    EXPECT_EQ(std::move(lines).Finish(), GetParam().expected);
}

// With a limit of 4 bytes, "1234" fits. A fifth byte, even a lone CR, cuts the line to four bytes
// and ends reading, and an unterminated last line is cut in the same way.
INSTANTIATE_TEST_SUITE_P(
    Cases, BoundedLinesTest,
    testing::Values(
        LinesCase{"CrLf", "a\r\nb\r\n", kRoomy, {"a", "b"}},
        LinesCase{"Lf", "a\nb\n", kRoomy, {"a", "b"}},
        LinesCase{"LastLineWithoutEnd", "a\r\nb", kRoomy, {"a", "b"}},
        LinesCase{"Empty", "", kRoomy, {}},
        LinesCase{"EmptyLines", "\r\n\r\nx\r\n", kRoomy, {"", "", "x"}},
        LinesCase{"LoneCrStaysInTheLine", "a\rb\r\n", kRoomy, {"a\rb"}},
        LinesCase{
            "NulBytesAreContent", std::string("a\0b\r\n", 5), kRoomy, {std::string("a\0b", 3)}},
        LinesCase{"StopsAfterMaxLines", "1\n2\n3\n4\n", {2, 64}, {"1", "2"}},
        LinesCase{"LineOfExactlyMaxBytes", "1234\r\nxy\r\n", {10, 4}, {"1234", "xy"}},
        LinesCase{"LongLineIsCutAndEndsReading", "123456789\r\nxy\r\n", {10, 4}, {"1234"}},
        LinesCase{"OneByteTooLong", "12345\r\nxy\r\n", {10, 4}, {"1234"}},
        LinesCase{"CrAtTheLimitWithoutLf", "1234\rx\r\nxy\r\n", {10, 4}, {"1234"}},
        LinesCase{"LongLastLine", "ab\r\n123456", {10, 4}, {"ab", "1234"}}),
    [](const auto& test) { return test.param.name; });

TEST(BoundedLines, AGigabyteLineCostsNoMoreThanTheLimit)
{
    // The reader stops wanting bytes as soon as the line passes its limit.
    BoundedLines lines({260, 512});
    const std::string chunk(4096, 'x');
    int chunksTaken = 1;
    while (lines.Feed(chunk))
        ++chunksTaken;
    // The first 4096-byte chunk already passes the 512-byte limit, so Feed returns false at once
    // and no second chunk is taken.
    EXPECT_EQ(chunksTaken, 1);
    EXPECT_EQ(std::move(lines).Finish(), Lines{std::string(512, 'x')});
}

} // namespace
