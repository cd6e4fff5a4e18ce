// The state file: its text byte for byte, and the tolerant reading of damaged files.

#include "SavedState.h"
#include "FakeProgramFolder.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

using Lines = std::vector<std::string>;
using Byte = std::optional<std::uint8_t>;

struct TextCase {
    const char* name;
    SavedSettings settings;
    std::vector<ShownRow> rows;
    std::string text;
};

class SavedStateTextTest : public testing::TestWithParam<TextCase> {};

TEST_P(SavedStateTextTest, ByteForByte)
{
    EXPECT_EQ(SavedStateText(GetParam().settings, GetParam().rows), GetParam().text);
}

TEST_P(SavedStateTextTest, ReadsBackWhatItWrote)
{
    testsupport::FakeProgramFolder folder;
    ASSERT_TRUE(SaveState(folder, GetParam().settings, GetParam().rows));
    const auto state = LoadSavedState(folder);
    ASSERT_TRUE(state.has_value());
    const SavedSettings& settings = GetParam().settings;
    EXPECT_EQ(state->SelectedDrive, settings.SelectedDrive);
    EXPECT_EQ(state->IntervalMinutes, settings.IntervalMinutes);
    EXPECT_EQ(state->WarnOnDrop, settings.WarnOnDrop);
    EXPECT_EQ(state->SaveHtmlReport, settings.SaveHtmlReport);
    Lines rowLines;
    for (const ShownRow& row : GetParam().rows)
        rowLines.push_back(row.Name + "=" + std::to_string(row.CurrentValue));
    EXPECT_EQ(state->SavedLines, rowLines);
}

// The text is four settings lines, then a row count, each a number with a blank on both sides and
// a CRLF. One Name=CurrentValue line per row follows, with no threshold written.
INSTANTIATE_TEST_SUITE_P(
    Files, SavedStateTextTest,
    testing::Values(
        TextCase{"PrimaryMasterTwoRows",
                 {1, 30, 1, 0},
                 {{"READ ERROR RATE", 100, 6}, {"SPIN UP TIME", 97, 0}},
                 " 1 \r\n 30 \r\n 1 \r\n 0 \r\n 2 \r\nREAD ERROR RATE=100\r\nSPIN UP TIME=97\r\n"},
        TextCase{"SecondarySlaveNoRows", {4, 45, 0, 1}, {}, " 4 \r\n 45 \r\n 0 \r\n 1 \r\n 0 \r\n"},
        TextCase{"ValuesWithoutPaddingOrLeadingZeros",
                 {2, 0, 0, 0},
                 {{"TEMPERATURE", 253, 0}, {"POWER ON HOURS", 7, 0}},
                 " 2 \r\n 0 \r\n 0 \r\n 0 \r\n 2 \r\nTEMPERATURE=253\r\nPOWER ON HOURS=7\r\n"}),
    [](const auto& test) { return test.param.name; });

// Each Byte field is empty where its line does not read as a whole number from 0 to 255.
// savedLines holds the attribute lines, taken as they are.
struct ReadCase {
    const char* name;
    Lines lines;
    Byte drive, interval, warn, html;
    Lines savedLines;
};

class ReadSavedStateTest : public testing::TestWithParam<ReadCase> {};

TEST_P(ReadSavedStateTest, Reads)
{
    const SavedState state = ReadSavedState(GetParam().lines);
    EXPECT_EQ(state.SelectedDrive, GetParam().drive);
    EXPECT_EQ(state.IntervalMinutes, GetParam().interval);
    EXPECT_EQ(state.WarnOnDrop, GetParam().warn);
    EXPECT_EQ(state.SaveHtmlReport, GetParam().html);
    EXPECT_EQ(state.SavedLines, GetParam().savedLines);
}

// An empty Byte, standing for a settings line that failed to read.
const Byte none;

// Blanks and tabs around a number and leading zeros are accepted. Anything else, such as a sign, a
// fraction, hex, an empty line or two numbers on one line, leaves that field empty. A file that
// stops before the count line reads as having no saved lines.
INSTANTIATE_TEST_SUITE_P(
    Numbers, ReadSavedStateTest,
    testing::Values(
        ReadCase{"BlanksAroundOrNone", {"3", " 15 ", "\t1\t", "  0"}, 3, 15, 1, 0, {}},
        ReadCase{"LeadingZeros", {"004", "060", "1", "0", "0"}, 4, 60, 1, 0, {}},
        ReadCase{
            "OutOfRangeOrNotWhole", {"256", "-1", "1.5", "+1", "0"}, none, none, none, none, {}},
        ReadCase{"Words", {"one", "", "1 1", "0x1", "0"}, none, none, none, none, {}},
        ReadCase{"Largest", {"255", "0", "0", "0", "0"}, 255, 0, 0, 0, {}},
        ReadCase{"EmptyFile", {}, none, none, none, none, {}}),
    [](const auto& test) { return test.param.name; });

// The count line decides how many lines after it are kept. Missing ones are filled with empty
// strings, extra ones are dropped, and a count that does not read as 0 to 255 gives no lines at
// all.
INSTANTIATE_TEST_SUITE_P(
    AttributeLines, ReadSavedStateTest,
    testing::Values(
        ReadCase{
            "AsCounted", {"1", "30", "1", "0", "2", "A=1", "B=2"}, 1, 30, 1, 0, {"A=1", "B=2"}},
        ReadCase{"MissingLinesAreEmpty",
                 {"1", "30", "1", "0", " 3 ", "A=1", "B=2"},
                 1,
                 30,
                 1,
                 0,
                 {"A=1", "B=2", ""}},
        ReadCase{"LinesAfterTheCountIgnored",
                 {"1", "30", "1", "0", "1", "A=1", "B=2"},
                 1,
                 30,
                 1,
                 0,
                 {"A=1"}},
        ReadCase{"CountZero", {"1", "30", "1", "0", "0", "A=1"}, 1, 30, 1, 0, {}},
        ReadCase{
            "DamagedCountReadsNoLines", {"1", "30", "1", "0", "2x", "A=1", "B=2"}, 1, 30, 1, 0, {}},
        ReadCase{"CountOver255ReadsNoLines", {"1", "30", "1", "0", "256", "A=1"}, 1, 30, 1, 0, {}}),
    [](const auto& test) { return test.param.name; });

TEST(LoadSavedState, MissingFileIsNoState)
{
    const testsupport::FakeProgramFolder folder;
    // Only a missing file gives no state. A file that is present but damaged still loads, with its
    // unreadable fields left empty.
    EXPECT_EQ(LoadSavedState(folder), std::nullopt);
}

TEST(LoadSavedState, ACountOf255WithNoLinesGives255EmptyLines)
{
    testsupport::FakeProgramFolder folder;
    folder.Files["smdata.bin"] = " 1 \r\n 30 \r\n 1 \r\n 0 \r\n 255 \r\n";
    const auto state = LoadSavedState(folder);
    ASSERT_TRUE(state.has_value());
    // 255 is the largest count that reads, so this is the most empty-line padding a short file can
    // produce.
    EXPECT_EQ(state->SavedLines, Lines(255));
}

TEST(LoadSavedState, BinaryContentReadsAsDamagedLines)
{
    testsupport::FakeProgramFolder folder;
    // The explicit length of 11 keeps the embedded NUL and the bytes after it. The CRLF inside
    // splits the content into lines, none of which reads as a number, so the count fails too and
    // no lines are kept.
    folder.Files["smdata.bin"] = std::string("\x7f"
                                             "ELF\0\x01\x02\r\n\xff\xfe",
                                             11) +
                                 std::string(5000, 'x');
    const auto state = LoadSavedState(folder);
    ASSERT_TRUE(state.has_value());
    EXPECT_EQ(state->SelectedDrive, std::nullopt);
    EXPECT_EQ(state->IntervalMinutes, std::nullopt);
    EXPECT_TRUE(state->SavedLines.empty());
}

// Saving at every start and every periodic check writes the disk only when the content changed;
// a file that differs in any byte, a damaged one included, is written whole again.
TEST(SaveState, WritesOnlyAChangedFile)
{
    testsupport::FakeProgramFolder folder;
    const std::vector<ShownRow> rows{{"READ ERROR RATE", 100, 6}};
    ASSERT_TRUE(SaveState(folder, {1, 30, 1, 0}, rows));
    const std::string saved = folder.Files["smdata.bin"];
    // Writes counts the actual writes to the folder, so the assertions below can tell an unchanged
    // save from a rewrite.
    ASSERT_EQ(folder.Writes, 1);

    EXPECT_TRUE(SaveState(folder, {1, 30, 1, 0}, rows));
    EXPECT_EQ(folder.Writes, 1) << "the same content again";

    EXPECT_TRUE(SaveState(folder, {1, 45, 1, 0}, rows));
    EXPECT_EQ(folder.Writes, 2) << "another interval";
    EXPECT_EQ(folder.Files["smdata.bin"],
              " 1 \r\n 45 \r\n 1 \r\n 0 \r\n 1 \r\nREAD ERROR RATE=100\r\n");

    // Dropping just the final byte is enough to count as a difference, so the next save writes the
    // whole file again and restores it exactly.
    folder.Files["smdata.bin"] = saved.substr(0, saved.size() - 1); // cut short
    EXPECT_TRUE(SaveState(folder, {1, 30, 1, 0}, rows));
    EXPECT_EQ(folder.Writes, 3) << "a damaged file";
    EXPECT_EQ(folder.Files["smdata.bin"], saved);

    // Already there: saved, even where the folder would take no write.
    folder.Writable = false;
    // The stored content already matches what would be written, so SaveState reports success
    // without needing a write.
    EXPECT_TRUE(SaveState(folder, {1, 30, 1, 0}, rows));
}

TEST(SaveState, AnUnwritableFolderKeepsThePreviousFile)
{
    testsupport::FakeProgramFolder folder;
    folder.Files["smdata.bin"] = "previous";
    folder.Writable = false;
    // Here the content differs and the folder refuses the write. SaveState reports failure, and
    // the earlier file's bytes are left exactly as they were.
    EXPECT_FALSE(SaveState(folder, {1, 30, 1, 0}, {}));
    EXPECT_EQ(folder.Files["smdata.bin"], "previous");
}

} // namespace
