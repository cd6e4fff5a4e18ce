// The check's state file: written and read back, and every kind of damage refused; a drive's
// own texts in it and in the printed line.

#include "CheckState.h"
#include "CheckLine.h"
#include "DriveCheck.h"

#include "TextLines.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using testsupport::TextLines;

const std::string kSound = "quillaro-check state 3\n"
                           "drive 0\n"
                           "serial 5NJ0R13A\n"
                           "rows 2\n"
                           "Raw Read Error Rate=97\n"
                           "Spin Up Time=98\n"
                           "counters 2\n"
                           "187=0\n"
                           "5=18446744073709551615\n"
                           "series 2\n"
                           "smartmon_device_active{disk=\"/dev/sda\",type=\"sat\"} 1\n"
                           "quillaro_health_status{disk=\"/dev/sda\"} 1\n"
                           "drive 3\n"
                           "serial S0MUJ1EP\n"
                           "rows 0\n"
                           "counters 0\n"
                           "series 0\n";

TEST(CheckState, ReadsBackWhatItWrites)
{
    const CheckState state{{0,
                            {"5NJ0R13A",
                             {"Raw Read Error Rate=97", "Spin Up Time=98"},
                             {{"5", 18446744073709551615u}, {"187", 0}},
                             {"smartmon_device_active{disk=\"/dev/sda\",type=\"sat\"} 1",
                              "quillaro_health_status{disk=\"/dev/sda\"} 1"}}},
                           {3, {"S0MUJ1EP", {}, {}}}};
    EXPECT_EQ(CheckStateText(state), kSound);
    EXPECT_EQ(ReadCheckState(TextLines(kSound)), state);
    EXPECT_EQ(ReadCheckState(TextLines("quillaro-check state 3\n")), CheckState{});
    // The file of the version before series: its rows and counts still count.
    EXPECT_EQ(ReadCheckState(TextLines("quillaro-check state 2\ndrive 0\nserial S0MUJ1EP\n"
                                       "rows 0\ncounters 1\n5=2\n")),
              (CheckState{{0, {"S0MUJ1EP", {}, {{"5", 2}}}}}));
    // The file an earlier version wrote, without counts: its rows still count.
    EXPECT_EQ(ReadCheckState(TextLines("quillaro-check state 1\ndrive 0\nserial S0MUJ1EP\n"
                                       "rows 1\nSpin Up Time=98\n")),
              (CheckState{{0, {"S0MUJ1EP", {"Spin Up Time=98"}, {}}}}));
}

TEST(CheckState, RefusesDamage)
{
    const auto replaced = [](const std::string& from, const std::string& to) {
        std::string text = kSound;
        return text.replace(text.find(from), from.size(), to);
    };
    for (const std::string& damaged : {
             std::string(),                  // empty
             replaced("state 3", "state 4"), // another version
             replaced("state 3", "state 1"), // counters where version 1 has none
             replaced("state 3", "state 2"), // series where version 2 has none
             replaced("drive 3", "drive 4"), // no such position
             replaced("drive 3", "drive 0"), // a position twice
             replaced("drive 3", "drive x"),
             replaced("serial S0MUJ1EP", "serialS0MUJ1EP"),
             replaced("rows 2", "rows 3"), // rows run into the next drive
             replaced("rows 2", "rows 256"),
             replaced("Spin Up Time=98", "Spin Up Time"), // a row without a value
             replaced("counters 2", "counters 3"),        // counts run into the next drive
             replaced("counters 2", "counters 17"),
             replaced("187=0", "187=-1"),
             replaced("187=0", "187="),
             replaced("187=0", "=0"),
             replaced("187=0", "5=0"), // a key twice
             replaced("5=18446744073709551615", "5=18446744073709551616"),
             kSound.substr(0, kSound.find("rows 0")),    // cut off in a drive's head
             kSound.substr(0, kSound.rfind("counters")), // a drive without its counts line
             kSound.substr(0, kSound.rfind("series")),   // a drive without its series line
             replaced("series 2", "series 3"),           // series run into the next drive
             replaced("series 2", "series 256"),
             replaced("quillaro_health_status{disk=\"/dev/sda\"} 1", "no-value"),
             // Only a drive's own series: nothing else may reach the textfile through the state.
             replaced("quillaro_health_status{disk=\"/dev/sda\"} 1", "# HELP forged 1"),
             replaced("quillaro_health_status{disk=\"/dev/sda\"} 1", "node_forged 1"),
             replaced("quillaro_health_status{disk=\"/dev/sda\"} 1", "quillaro_drives_found 9"),
             replaced("} 1\nquillaro", "} 1.5\nquillaro"),
             replaced("} 1\nquillaro", "} x\nquillaro"),
             kSound + "garbage\n",
         }) {
        SCOPED_TRACE(damaged);
        EXPECT_FALSE(ReadCheckState(TextLines(damaged)));
    }
}

// A drive's identify texts are outside input: no byte of them may end the printed line (under
// systemd a line that starts "<0>" would be an emergency in the journal) or a line of the state
// file, which the next run would then refuse as damaged, again at every run.
TEST(CheckState, ADrivesTextsCannotBreakALine)
{
    DriveReport report;
    report.Kind = DriveKind::IdeDrive;
    report.Model = "EVIL\n<0>forged\x1b[2J";
    report.SerialNumber = "S1\r\nrows 9";
    const DriveCheck check = CheckDrive(0, "/dev/sda", report, nullptr);

    EXPECT_EQ(CheckLine(check), "Primary Master: /dev/sda, EVIL?<0>forged?[2J, serial S1??rows 9, "
                                "OK, thresholds only, grade GOOD, temperature unknown, no value "
                                "dropped");
    const CheckState state{{0, SavedDriveOf(check, nullptr)}};
    EXPECT_EQ(ReadCheckState(TextLines(CheckStateText(state))), state);
}

} // namespace
