// The drop check: which saved lines count as dropped, and the warning box's text.

#include "ValueDrops.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Names = std::vector<std::string>;

// savedLines are "NAME=value" text lines and rows are what is shown now. dropped lists the
// expected names in saved-line order, and name becomes the test's suffix.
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

// Fields used here: the name, the value that saved lines are compared with, and a third field that
// these tests leave at 0.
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

// Line k is compared only with row k, and only when the names match exactly, case included. So a
// moved row, another name or a different case gives no drop. A drop means the shown value is below
// the saved one: 99 against 100 counts, while 100 or 101 do not. Blanks around the saved figure
// are ignored, and a saved -5 against 99 is no drop. In the next suite, a figure that cannot be
// read, is empty, or exceeds 32767 counts as a drop, named by the text before '=', or by the whole
// line when there is no '='.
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

// An NVMe drive's rows: only a figure that got worse counts, and lines of the other kind never
// do, whichever way a position changed kind.
const ShownRow kWarning{"CRITICAL WARNING", 0, 0, RowKind::WarningBits, 0x04};
// In these rows the fourth field selects how the fifth, the figure, is judged, and the value is
// left at 0.
const ShownRow kSpare{"AVAILABLE SPARE", 0, 10, RowKind::Spare, 90};
const ShownRow kLife{"LIFE LEFT", 0, 0, RowKind::LifeLeft, 63};
const ShownRow kMedia{"MEDIA/DATA INTEGRITY ERRORS", 0, 0, RowKind::ErrorCount, 5};
const ShownRow kTemperature{"COMPOSITE TEMPERATURE", 0, 0, RowKind::Temperature, 60};
const ShownRow kWritten{"DATA UNITS WRITTEN", 0, 0, RowKind::UsageCount, 70000};
// A row whose figure is absent is never judged, whatever was saved.
const ShownRow kNoReading{"COMPOSITE TEMPERATURE", 0, 0, RowKind::Temperature, std::nullopt};

// Worked rules: for warning bits, any bit set now that the saved figure lacked is a drop. Saved 2
// against 01h is a drop although 1 < 2, while saved 6 against 04h is not. Spare and life left drop
// when lower (91 → 90), error counts drop when higher (4 → 5), and temperature and usage counters
// never drop. Error counts are read in full up to 2^64 - 1. Saved lines whose kind does not match
// the row at that position are skipped, even when unreadable.
INSTANTIATE_TEST_SUITE_P(
    NvmeFigures, CheckValueDropsTest,
    testing::Values(
        DropCase{"WarningBitAppeared", {"CRITICAL WARNING=0"}, {kWarning}, {"CRITICAL WARNING"}},
        DropCase{"WarningBitKept", {"CRITICAL WARNING=4"}, {kWarning}, {}},
        DropCase{"WarningBitCleared", {"CRITICAL WARNING=6"}, {kWarning}, {}},
        DropCase{
            "OtherWarningBitAppeared", {"CRITICAL WARNING=2"}, {kWarning}, {"CRITICAL WARNING"}},
        // Bit 0 appeared while bit 1 cleared: the figure is smaller, yet a warning is new.
        DropCase{"LowerBitAppearedAsAHigherOneCleared",
                 {"CRITICAL WARNING=2"},
                 {{"CRITICAL WARNING", 0, 0, RowKind::WarningBits, 0x01}},
                 {"CRITICAL WARNING"}},
        DropCase{"SpareFell", {"AVAILABLE SPARE=91"}, {kSpare}, {"AVAILABLE SPARE"}},
        DropCase{"SpareRose", {"AVAILABLE SPARE=80"}, {kSpare}, {}},
        DropCase{"LifeFell", {"LIFE LEFT=64"}, {kLife}, {"LIFE LEFT"}},
        DropCase{"MediaErrorsGrew",
                 {"MEDIA/DATA INTEGRITY ERRORS=4"},
                 {kMedia},
                 {"MEDIA/DATA INTEGRITY ERRORS"}},
        DropCase{"MediaErrorsKept", {"MEDIA/DATA INTEGRITY ERRORS=5"}, {kMedia}, {}},
        DropCase{"ErrorsGrewPastSixteenBits",
                 {"ERROR LOG ENTRIES=40000"},
                 {{"ERROR LOG ENTRIES", 0, 0, RowKind::ErrorCount, 18446744073709551615u}},
                 {"ERROR LOG ENTRIES"}},
        // Counters from 2^63 up to the clamp at 2^64 - 1 read back as the same figure.
        DropCase{"ErrorsKeptPastTheSignedRange",
                 {"MEDIA/DATA INTEGRITY ERRORS=9223372036854775808"},
                 {{"MEDIA/DATA INTEGRITY ERRORS", 0, 0, RowKind::ErrorCount, 9223372036854775808u}},
                 {}},
        DropCase{"ErrorsKeptAtTheClamp",
                 {"ERROR LOG ENTRIES=18446744073709551615"},
                 {{"ERROR LOG ENTRIES", 0, 0, RowKind::ErrorCount, 18446744073709551615u}},
                 {}},
        DropCase{"TemperatureNeverCounts", {"COMPOSITE TEMPERATURE=30"}, {kTemperature}, {}},
        DropCase{"TemperatureLostItsReading", {"COMPOSITE TEMPERATURE=30"}, {kNoReading}, {}},
        DropCase{"CountersGrowInNormalUse", {"DATA UNITS WRITTEN=69999"}, {kWritten}, {}},
        DropCase{"CountersSavedWide", {"DATA UNITS WRITTEN=99999999999"}, {kWritten}, {}},
        DropCase{"UnreadableSavedFigure", {"LIFE LEFT=abc"}, {kLife}, {"LIFE LEFT"}},
        DropCase{"AtaLinesAgainstNvmeRows",
                 {"SPIN UP TIME=100", "READ ERROR RATE=abc", "TEMPERATURE=40"},
                 {kWarning},
                 {}},
        DropCase{"NvmeLinesAgainstAtaRows",
                 {"CRITICAL WARNING=0", "DATA UNITS READ=99999999999", "LIFE LEFT=100"},
                 {kSpinUp99},
                 {}},
        DropCase{"AtaLineStillComparesBesideNvmeLines",
                 {"CRITICAL WARNING=0", "SPIN UP TIME=100"},
                 {kSpinUp99, kSpinUp99},
                 {"SPIN UP TIME"}}),
    [](const auto& test) { return test.param.name; });

// Splits on CRLF only. The text after the last separator is always kept, so text ending in CRLF
// gives a final empty element, and an empty string gives one empty element.
std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
        lines.push_back(text.substr(start, end - start));
    lines.push_back(text.substr(start));
    return lines;
}

// Blank lines separate the heading, the count line, the names and the closing two lines. The count
// equals the number of names.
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
    // Checks the raw joining: CRLF between lines and none after the last.
    EXPECT_EQ(DropWarningText(Names{"SPIN UP TIME"}),
              "W A R N I N G !\r\n\r\n1 S.M.A.R.T. value(s) dropped:\r\n\r\nSPIN UP TIME\r\n\r\n"
              "Please see main program interface\r\nfor more information.");
}

} // namespace
