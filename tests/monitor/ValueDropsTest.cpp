// The drop check: which saved lines count as dropped, and the warning box's text.

#include "ValueDrops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

struct DropCase {
    const char* name;
    std::vector<std::string> savedLines;
    std::vector<ShownRow> rows;
    Names dropped;
};

class CheckValueDropsTest : public testing::TestWithParam<DropCase> {};

TEST_P(CheckValueDropsTest, Finds)
{
    EXPECT_EQ(CheckValueDrops(GetParam().savedLines, GetParam().rows), GetParam().dropped);
}

const ShownRow kSpinUp99{"SPIN UP TIME", 99, 0};
const ShownRow kSpinUp100{"SPIN UP TIME", 100, 0};

std::vector<std::string> NumberedLines(int count)
{
    std::vector<std::string> lines;
    for (int k = 1; k <= count; ++k)
        lines.push_back("ATTRIBUTE " + std::to_string(k) + "=100");
    return lines;
}

std::vector<ShownRow> NumberedRows(int count)
{
    std::vector<ShownRow> rows;
    for (int k = 1; k <= count; ++k)
        rows.push_back({"ATTRIBUTE " + std::to_string(k), 100, 0});
    return rows;
}

INSTANTIATE_TEST_SUITE_P(
    Comparisons, CheckValueDropsTest,
    testing::Values(
        DropCase{"LowerValue", {"SPIN UP TIME=100"}, {kSpinUp99}, {"SPIN UP TIME"}},
        DropCase{"EqualValue", {"SPIN UP TIME=100"}, {kSpinUp100}, {}},
        DropCase{"HigherValue", {"SPIN UP TIME=100"}, {{"SPIN UP TIME", 101, 0}}, {}},
        DropCase{
            "OtherNameAtThatPosition", {"SPIN UP TIME=100"}, {{"START STOP COUNT", 50, 0}}, {}},
        DropCase{"NamesDifferInCase", {"Spin Up Time=100"}, {kSpinUp99}, {}},
        DropCase{"MovedRowIsNotCompared",
                 {"READ ERROR RATE=100", "SPIN UP TIME=100"},
                 {kSpinUp99, {"READ ERROR RATE", 50, 0}},
                 {}},
        DropCase{
            "BlanksAroundTheSavedValue", {"SPIN UP TIME= 100 "}, {kSpinUp99}, {"SPIN UP TIME"}},
        DropCase{"NegativeSavedValue", {"SPIN UP TIME=-5"}, {kSpinUp99}, {}},
        DropCase{"NothingSaved", {}, {kSpinUp99}, {}}),
    [](const auto& test) { return test.param.name; });

// Every comparison that cannot be made counts as a drop.
INSTANTIATE_TEST_SUITE_P(
    CannotCompare, CheckValueDropsTest,
    testing::Values(
        DropCase{"LettersInTheValue", {"SPIN UP TIME=abc"}, {kSpinUp100}, {"SPIN UP TIME"}},
        DropCase{"LettersEvenUnderAnotherName", {"OTHER=1x"}, {kSpinUp100}, {"OTHER"}},
        DropCase{"EmptyValue", {"SPIN UP TIME="}, {kSpinUp100}, {"SPIN UP TIME"}},
        DropCase{"BeyondSixteenBits", {"SPIN UP TIME=32768"}, {kSpinUp100}, {"SPIN UP TIME"}},
        DropCase{"NoEqualsSign", {"SPIN UP TIME 100"}, {kSpinUp100}, {"SPIN UP TIME 100"}},
        DropCase{"EmptyLine", {""}, {kSpinUp100}, {""}},
        DropCase{"NoRowsAtAll", {"A=1", "B=2"}, {}, {"A", "B"}},
        DropCase{"FewerRowsThanLines",
                 NumberedLines(12),
                 NumberedRows(10),
                 {"ATTRIBUTE 11", "ATTRIBUTE 12"}},
        DropCase{"MoreRowsThanLines", NumberedLines(10), NumberedRows(12), {}}),
    [](const auto& test) { return test.param.name; });

std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

TEST(DropWarningText, LineForLine)
{
    const Names dropped{"SPIN UP TIME", "SEEK ERROR RATE"};
    EXPECT_EQ(
        SplitLines(DropWarningText(dropped)),
        (std::vector<std::string>{"W A R N I N G !", "", "2 S.M.A.R.T. value(s) dropped:", "",
                                  "SPIN UP TIME", "SEEK ERROR RATE", "",
                                  "Please see main program interface", "for more information."}));
}

TEST(DropWarningText, OneDrop)
{
    EXPECT_EQ(DropWarningText(Names{"SPIN UP TIME"}),
              "W A R N I N G !\r\n\r\n1 S.M.A.R.T. value(s) dropped:\r\n\r\nSPIN UP TIME\r\n\r\n"
              "Please see main program interface\r\nfor more information.");
}

} // namespace
