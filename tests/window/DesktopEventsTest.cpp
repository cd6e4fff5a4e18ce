// The window's desktop parts over fake volumes, a fake clock and a program folder in memory:
// the HTML report, the volume list and its logical details, the uptime line and Timer4, and
// the credits that Timer3 moves.

#include "FakeWorld.h"
#include "Form1.h"
#include "TestDrives.h"
#include "Uptime.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>

namespace {

using testsupport::FixedVolume;

// Sizes are given in decimal megabytes so that the list can show whole numbers: 40000 * kMB
// appears as 40000 in C:'s line.
constexpr ULONGLONG kMB = 1'000'000;

class DesktopEventsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // 37 * 60000 ms is 37 minutes of running time, which a first start shows as "0 hour(s) and
        // 37 minute(s)".
        world.ticks.Now = 37 * 60'000;
        auto& volumes = world.volumes.Volumes;
        volumes["C:\\"] = FixedVolume("SYSTEM", 439041101, "ext4", 40000 * kMB, 12345 * kMB);
        volumes["C:\\"].Location = platform::VolumeLocation{"/", "/dev/sda2"};
        volumes["C:\\"].Clusters = platform::VolumeClusters{8, 512, 0, 0};
        // This key differs from C: only in case, yet the first start still lists two lines and
        // totals 160000 MB, so C: is counted once.
        volumes["c:\\"] = volumes["C:\\"];
        volumes["E:\\"] = FixedVolume("", 1, "vfat", 120000 * kMB, 30000 * kMB);
        volumes["E:\\"].Clusters = platform::VolumeClusters{64, 512, 0, 0};
        volumes["E:\\"].Location = platform::VolumeLocation{"/media/data", "/dev/sdb1"};
    }

    FakeWorld world;
    // Members are built in declaration order, so world exists before form takes its services;
    // state must follow form for the same reason.
    Form1 form{world.Services()};
    Form1State& state = form.State();
};

constexpr char kReport[] = "SMART_Values.htm";

TEST_F(DesktopEventsTest, ShowingAnIdeDriveWritesTheReportOfWhatIsShown)
{
    // Slot 1 is reported as Primary Slave. The page trims the model's outer spaces and escapes its
    // tags, and attribute 190 gets no row, leaving only the named attribute.
    world.drives[1] = IdeDrive("  SEAGATE <b>ST9100821AS</b>  ",
                               {Attribute(9, "POWER ON HOURS COUNT", 98, 0, 98),
                                UnknownAttribute(190, 69, 50, 60)});
    state.SaveHtmlReport = 1;
    form.ShowDrive(1);

    // Every line ends in CR LF; the firmware, serial and geometry rows carry values that this test
    // does not set.
    EXPECT_EQ(world.files.Files[kReport],
              "<html><head><title>SMART Values</title></head>\r\n"
              "<body bgcolor=\"#76BCF5\">\r\n"
              "<p align=\"center\"><b><font face=\"Arial\">KEMRO Quillaro v1.0</font></b></p>\r\n"
              "<p align=\"left\">Primary Slave : IDE Drive<br>\r\n"
              "Model: SEAGATE &lt;b&gt;ST9100821AS&lt;/b&gt;<br>\r\n"
              "Firmware: 3.CME<br>\r\n"
              "Serial Number: 5NJ0R13A<br>\r\n"
              "Cylinders: 16383<br>\r\n"
              "Heads: 16<br>\r\n"
              "Sectors Per Track: 63</p>\r\n"
              "<div align=\"left\"><table border=\"0\" width=\"83%\"><tr>\r\n"
              "<td width=\"46%\">Attribute Name</td>\r\n"
              "<td width=\"54%\">Current Value</td>\r\n"
              "</tr></table></div>\r\n"
              "<div align=\"left\"><table border=\"0\" width=\"83%\"><tr>\r\n"
              "<td width=\"50%\">POWER ON HOURS COUNT</td>\r\n"
              "<td width=\"50%\">98</td>\r\n"
              "</tr></table></div>\r\n"
              "<p align=\"center\">Copyright (c) 2026 The Quillaro authors<br>"
              "Free to use, copy and pass on, unchanged and free of charge.</p></body></html>\r\n");
}

// A drive's texts with control bytes: a newline would wrap the model over the Capacity row, and
// ESC [2J in the report would clear the terminal of whoever prints it. Each such byte, and each
// one beyond ASCII, is shown as '?', as the console tools print it.
TEST_F(DesktopEventsTest, ControlBytesInADrivesTextsReachNeitherTheWindowNorTheReport)
{
    world.drives[0] =
        IdeDrive("EVIL\nMODEL\x1b[2J\r", {Attribute(9, "POWER ON HOURS COUNT", 98, 0, 98)});
    world.drives[0].Firmware = "1.0\x07\xff";
    // The literal is split so that '1' is not read as a further hex digit of \x7f, giving tab, S,
    // N, DEL and 1, which is shown as "?SN?1".
    world.drives[0].SerialNumber = "\tSN\x7f"
                                   "1";
    state.SaveHtmlReport = 1;
    form.ShowDrive(0);

    // Each bad byte becomes exactly one '?': the newline, ESC and CR give the three marks in
    // "EVIL?MODEL?[2J?".
    EXPECT_EQ(state.Label4[Label4Index::Model].Caption, "EVIL?MODEL?[2J?");
    EXPECT_EQ(state.Label4[Label4Index::Firmware].Caption, "1.0??");
    EXPECT_EQ(state.Label4[Label4Index::SerialNumber].Caption, "?SN?1");
    const std::string& page = world.files.Files[kReport];
    EXPECT_NE(page.find("Model: EVIL?MODEL?[2J?<br>\r\nFirmware: 1.0?"
                        "?<br>\r\n"
                        "Serial Number: ?SN?1<br>\r\n"),
              std::string::npos)
        << page;
    // This counts every byte outside printable ASCII except the CR LF line ends; where char is
    // signed, \xff is negative and so falls under c < ' '.
    EXPECT_EQ(std::ranges::count_if(
                  page, [](char c) { return c != '\r' && c != '\n' && (c < ' ' || c > '~'); }),
              0);
}

TEST_F(DesktopEventsTest, TheReportIsLeftAloneWhenOffOrWhenNoIdeDriveIsShown)
{
    world.files.Files[kReport] = "the last page";
    world.drives[0] = IdeDrive("X", {});
    // SaveHtmlReport still holds the form's starting 0, so this IDE drive writes no page.
    form.ShowDrive(0); // SaveHtmlReport is 0
    state.SaveHtmlReport = 1;
    form.ShowDrive(2); // not installed
    // An ATAPI drive is installed, but it gets no page either.
    world.drives[3].Kind = DriveKind::AtapiDrive;
    form.ShowDrive(3);
    EXPECT_EQ(world.files.Files[kReport], "the last page");
}

TEST_F(DesktopEventsTest, ShowingTheSameDriveAgainWritesNoFileUntilAValueChanges)
{
    world.drives[0] = IdeDrive("X", {Attribute(9, "POWER ON HOURS COUNT", 98, 0, 98)});
    state.SaveHtmlReport = 1;
    form.ShowDrive(0);
    // Writes counts every file the fake folder stores, so it catches both the state file and the
    // page.
    const int writes = world.files.Writes;
    ASSERT_TRUE(world.files.FileExists(kReport));

    form.ShowDrive(0); // as each periodic check does
    EXPECT_EQ(world.files.Writes, writes) << "the same state file and page again";

    // Changing one attribute from 98 to 97 changes both files, so exactly two writes follow.
    world.drives[0] = IdeDrive("X", {Attribute(9, "POWER ON HOURS COUNT", 97, 0, 97)});
    form.ShowDrive(0);
    EXPECT_EQ(world.files.Writes, writes + 2) << "the state file and the page both changed";
    EXPECT_NE(world.files.Files[kReport].find("<td width=\"50%\">97</td>"), std::string::npos);
}

TEST_F(DesktopEventsTest, AReportThatCannotBeWrittenChangesNothingElse)
{
    // Every write now fails, so the page never comes to exist.
    world.files.Writable = false;
    world.drives[0] = IdeDrive("X", {Attribute(9, "POWER ON HOURS COUNT", 98, 0, 98)});
    state.SaveHtmlReport = 1;
    form.ShowDrive(0);
    EXPECT_FALSE(world.files.FileExists(kReport));
    EXPECT_NE(state.Label39.Caption, "") << "the display goes on to the rating";
}

TEST_F(DesktopEventsTest, AFirstStartListsVolumesShowsUptimeAndTheDetailsOfC)
{
    form.Form_Load();

    // The last column equals (first size − second size) / first size as a whole percent: (40000 −
    // 12345) / 40000 is 69.1%, shown as 69%, and (120000 − 30000) / 120000 is 75%.
    EXPECT_EQ(state.List1.Items,
              (std::vector<std::string>{" C: SYSTEM          439041101  ext4   40000  12345   69%",
                                        " E:                   1  vfat  120000  30000   75%"}));
    // Each tooltip is the volume's device, then "on", then its mount point, taken from Location.
    EXPECT_EQ(state.List1.ItemToolTips,
              (std::vector<std::string>{"/dev/sda2 on /", "/dev/sdb1 on /media/data"}));
    // No line is selected, yet Label4[7] and Label4[8] already hold C:'s cluster values, 512 and
    // 8.
    EXPECT_EQ(state.List1.ListIndex, -1);
    EXPECT_EQ(state.TotalVolumeMB, 160000);
    EXPECT_EQ(state.Label37.Caption, " " + std::string(kRunningSystem) +
                                         " has been running for 0 hour(s) and 37 minute(s).");
    EXPECT_TRUE(state.Timer4.Enabled);
    EXPECT_EQ(state.Label4[7].Caption, "512");
    EXPECT_EQ(state.Label4[8].Caption, "8");
}

TEST_F(DesktopEventsTest, ClickingAVolumeShowsItsLogicalDetails)
{
    form.Form_Load();
    form.Handle(ValueChanged(state.List1, 1));
    EXPECT_EQ(state.List1.ListIndex, 1);
    EXPECT_EQ(state.Label4[7].Caption, "512");
    EXPECT_EQ(state.Label4[8].Caption, "64");

    // Showing a drive refreshes them for the selected line.
    world.volumes.Volumes["E:\\"].Clusters->SectorsPerCluster = 128;
    world.drives[0].Kind = DriveKind::IdeDrive;
    form.ShowDrive(0);
    EXPECT_EQ(state.Label4[8].Caption, "128");
}

TEST_F(DesktopEventsTest, WithoutVolumesTheListStaysEmptyAndCShowsItsDetails)
{
    // Only the upper-case keys are removed. The lower-case "c:\\" entry remains, yet it yields no
    // line and no megabytes.
    world.volumes.Volumes.erase("C:\\");
    world.volumes.Volumes.erase("E:\\");
    form.Form_Load();
    EXPECT_TRUE(state.List1.Items.empty());
    EXPECT_EQ(state.TotalVolumeMB, 0);
    // Even a change to index -1, with nothing listed, fills Label4[7] with 512.
    form.Handle(ValueChanged(state.List1, -1));
    EXPECT_EQ(state.Label4[7].Caption, "512");
}

TEST_F(DesktopEventsTest, Timer4RefreshesTheUptimeAndRunsOn)
{
    form.Form_Load();
    // Past 100 hours, and past 2^32 ms (49.7 days), where a 32-bit count would start again.
    const std::array<std::pair<ULONGLONG, const char*>, 2> cases{{
        {250ull * 3'600'000 + 60'000, "250 hour(s) and 1 minute(s)."},
        {(ULONGLONG{1} << 32) + 3ull * 3'600'000, "1196 hour(s) and 2 minute(s)."},
    }};
    // In the second case, 2^32 + 10,800,000 = 4,305,767,296 ms. That is 1196 whole hours
    // (4,305,600,000 ms) with 167,296 ms over, so 2 minutes; a count cut to 32 bits would show
    // only 3 hours.
    for (const auto& [ticks, sentence] : cases) {
        world.ticks.Now = ticks;
        form.Handle(TimerElapsed(state.Timer4));
        EXPECT_EQ(state.Label37.Caption,
                  " " + std::string(kRunningSystem) + " has been running for " + sentence);
        EXPECT_TRUE(state.Timer4.Enabled);
    }
}

TEST_F(DesktopEventsTest, CreditsAreWhereATimerTickingEvery10msWouldHavePutThem)
{
    form.Form_Load();
    // Form_Load starts the pass at Top 0, and from there Top falls by 5 for every whole 10 ms on
    // the clock.
    const ULONGLONG loaded = world.ticks.Now;

    // 8439 ms holds 843 whole ticks, with the partial one ignored: 843 × 5 = 4215, so Top is
    // -4215.
    world.ticks.Now = loaded + 8430 + 9; // 843 ticks: just out at the top
    form.Handle(TimerElapsed(state.Timer3));
    EXPECT_EQ(state.creditsscroll.Top, -4215);
    // The next step would reach -4220, past -4215, so the 844th tick puts the credits back at
    // 2100.
    world.ticks.Now = loaded + 8440; // the 844th tick puts them below the window
    form.Handle(TimerElapsed(state.Timer3));
    EXPECT_EQ(state.creditsscroll.Top, 2100);
    // A pass from 2100 down to -4215 takes (2100 + 4215) / 5 = 1263 ticks, and the jump back takes
    // one more, so a cycle is 1264. After 1263 ticks and then a hundred full cycles, Top lands on
    // -4215 again.
    world.ticks.Now = loaded + 8440 + 1263 * 10 + 1264 * 10 * 100; // a hundred passes later
    form.Handle(TimerElapsed(state.Timer3));
    EXPECT_EQ(state.creditsscroll.Top, -4215);
}

TEST_F(DesktopEventsTest, ChoosingTheAboutTabStartsThePassFromBelowTheWindow)
{
    form.Form_Load();
    // Wherever the pass has got to after 3,000,000 ms, choosing tab 2 resets Top to 2100.
    world.ticks.Now += 3'000'000;
    form.Handle(ValueChanged(state.SSTab1, 2));
    EXPECT_EQ(state.creditsscroll.Top, 2100);
    // 4200 ms is 420 ticks of 5, which takes Top from 2100 down to 0.
    world.ticks.Now += 4200;
    form.Handle(TimerElapsed(state.Timer3));
    EXPECT_EQ(state.creditsscroll.Top, 0);

    // Another tab leaves the pass running as it was.
    form.Handle(ValueChanged(state.SSTab1, 1));
    // The tab change did not reset the pass: 100 more ticks take Top from 0 to -500.
    world.ticks.Now += 1000;
    form.Handle(TimerElapsed(state.Timer3));
    EXPECT_EQ(state.creditsscroll.Top, -500);
}

} // namespace
