// The start-up sequence: a first start from the defaults, and a start that restores the state
// file, damaged or not.

#include "FolderOnDisk.h"
#include "MonitoringFixture.h"
#include "ScratchFolder.h"

#include <filesystem>

namespace {

using StartupTest = MonitoringTest;

TEST_F(StartupTest, AFirstStartShowsPrimaryMasterAndWritesTheStateFile)
{
    // The window shows, and the form writes a state file from the design values. That file is
    // drive 1, 30 minutes, warnings on, no HTML report, then the count and the name=value rows of
    // the drive shown.
    form.Form_Load();

    EXPECT_TRUE(state.Visible);
    EXPECT_EQ(state.Option1[0].Value, 1);
    EXPECT_EQ(state.Label12.Caption, "Primary Master : IDE Drive");
    EXPECT_EQ(state.Slider1.Value, 30);
    EXPECT_EQ(state.Label10.Caption, "30");
    EXPECT_EQ(state.Label11.Caption, "Minutes");
    // Six check ticks per minute: 30 × 6 = 180.
    EXPECT_EQ(state.CheckTicks, 180);
    // The flags follow the boxes as designed.
    EXPECT_EQ(state.Check2.Value, 1);
    EXPECT_EQ(state.WarnOnDrop, 1);
    EXPECT_EQ(state.Check1.Value, 0);
    EXPECT_EQ(state.SaveHtmlReport, 0);
    // Five header lines come first, then one name=value line per shown row; the fixture's primary
    // master shows two.
    EXPECT_EQ(StateFile(), Lines({" 1 ", " 30 ", " 1 ", " 0 ", " 2 ", "READ ERROR RATE=100",
                                  "SPIN UP TIME=97"}));
    EXPECT_TRUE(world.boxes.shown.empty());
    // The icon is there too, so that a minimised window can come back.
    EXPECT_EQ(world.tray.IconsShown, 1);
    EXPECT_TRUE(state.Timer2.Enabled);
    EXPECT_TRUE(state.Timer4.Enabled);
}

TEST_F(StartupTest, AFirstStartWithoutAnIdeDriveWritesNothing)
{
    // With slot 0 not an IDE drive there are no rows, and no state file is written.
    world.drives[0] = OfKind(DriveKind::NotInstalled);
    form.Form_Load();
    EXPECT_EQ(state.Label12.Caption, "Primary Master : Not Installed");
    EXPECT_FALSE(HasStateFile());
    EXPECT_TRUE(state.Visible);
}

// What the window shows of a restored state file.
struct RestoreCase {
    const char* name;
    std::string stateFile;
    // The drive number counts from 1; 0 stands for no position.
    std::uint8_t selectedDrive;
    // Index of the one Option1 button that must hold Value 1; every other button must hold 0.
    int markedOption;
    const char* driveLine;
    int sliderValue;
    const char* number;
    const char* unit;
    // At interval 0, Label17 shows and both check boxes grey out.
    bool monitoringOff;
    // Six ticks per minute of the interval read from the file.
    std::int16_t checkTicks;
};

// The MonitoringTest fixture, run once per RestoreCase.
class RestoreTest : public MonitoringTest, public testing::WithParamInterface<RestoreCase> {};

TEST_P(RestoreTest, ShowsTheSavedSettings)
{
    const RestoreCase& c = GetParam();
    LoadWith(c.stateFile);

    EXPECT_EQ(state.SelectedDrive, c.selectedDrive);
    for (std::size_t i = 0; i < state.Option1.size(); ++i)
        EXPECT_EQ(state.Option1[i].Value, static_cast<int>(i) == c.markedOption ? 1 : 0) << i;
    EXPECT_EQ(state.Label12.Caption, c.driveLine);
    EXPECT_EQ(state.Slider1.Value, c.sliderValue);
    EXPECT_EQ(state.Label10.Caption, c.number);
    EXPECT_EQ(state.Label11.Caption, c.unit);
    EXPECT_EQ(state.Label17.Visible, c.monitoringOff);
    EXPECT_EQ(state.Check1.Enabled, !c.monitoringOff);
    EXPECT_EQ(state.Check2.Enabled, !c.monitoringOff);
    EXPECT_EQ(state.CheckTicks, c.checkTicks);
    EXPECT_TRUE(state.Timer2.Enabled);
}

// The header lines are drive position, interval minutes, warn flag, HTML report flag and saved row
// count. Intervals 1 and 0 take "Minute", the rest "Minutes". Ticks follow as 10 × 6 = 60, 60 × 6
// = 360 and 200 × 6 = 1200. A line that does not parse, such as "one" or "x", counts as 0, and the
// empty file gives all zeros.
INSTANTIATE_TEST_SUITE_P(
    Files, RestoreTest,
    testing::Values(
        RestoreCase{"SecondaryMasterEveryTenMinutes", Lines({" 3 ", " 10 ", " 1 ", " 0 ", " 0 "}),
                    3, 2, "Secondary Master : IDE Drive", 10, "10", "Minutes", false, 60},
        RestoreCase{"OneMinute", Lines({" 1 ", " 1 ", " 1 ", " 0 ", " 0 "}), 1, 0,
                    "Primary Master : IDE Drive", 1, "1", "Minute", false, 6},
        RestoreCase{"MonitoringOff", Lines({" 1 ", " 0 ", " 1 ", " 0 ", " 0 "}), 1, 0,
                    "Primary Master : IDE Drive", 0, "0", "Minute", true, 0},
        RestoreCase{"IntervalAtTheSlidersEnd", Lines({" 1 ", " 60 ", " 1 ", " 0 ", " 0 "}), 1, 0,
                    "Primary Master : IDE Drive", 60, "60", "Minutes", false, 360},
        RestoreCase{"NumbersWithoutSpaces", Lines({"1", "15", "1", "0", "0"}), 1, 0,
                    "Primary Master : IDE Drive", 15, "15", "Minutes", false, 90},
        // Drive 0 shows position -1: no drive, no button newly marked.
        RestoreCase{"DamagedDriveLine", Lines({"one", " 30 ", " 1 ", " 0 ", " 0 "}), 0, 0,
                    "Not Installed", 30, "30", "Minutes", false, 180},
        RestoreCase{"DamagedIntervalLine", Lines({" 1 ", "x", " 1 ", " 0 ", " 0 "}), 1, 0,
                    "Primary Master : IDE Drive", 0, "0", "Minute", true, 0},
        // An interval the slider cannot show is kept, and the slider stays where it was.
        RestoreCase{"IntervalBeyondTheSlider", Lines({" 1 ", " 200 ", " 1 ", " 0 ", " 0 "}), 1, 0,
                    "Primary Master : IDE Drive", 30, "200", "Minutes", false, 1200},
        RestoreCase{"EmptyFile", "", 0, 0, "Not Installed", 0, "0", "Minute", true, 0}),
    [](const auto& test) { return test.param.name; });

TEST_F(StartupTest, ASavedDriveIsShownTwiceWhenItsButtonIsMarked)
{
    // Drive 3 is slot 2: the restore reads it once, and marking its button shows it again.
    LoadWith(Lines({" 3 ", " 10 ", " 1 ", " 0 ", " 0 "}));
    EXPECT_EQ(world.reads, (std::vector<DriveSlot>{2, 2}));
}

TEST_F(StartupTest, RestoreEndsHiddenWithTheIconAndTheFileRewritten)
{
    // The file saved one row, which SavedLines keeps for comparison. The file is then rewritten
    // with both rows the drive shows now.
    LoadWith(Lines({" 1 ", " 45 ", " 1 ", " 0 ", " 1 ", "READ ERROR RATE=100"}));
    EXPECT_FALSE(state.Visible);
    EXPECT_FALSE(state.ShowInTaskbar);
    EXPECT_EQ(world.tray.IconsShown, 1);
    EXPECT_EQ(state.SavedLines, std::vector<std::string>{"READ ERROR RATE=100"});
    EXPECT_EQ(StateFile(), Lines({" 1 ", " 45 ", " 1 ", " 0 ", " 2 ", "READ ERROR RATE=100",
                                  "SPIN UP TIME=97"}));
}

TEST_F(StartupTest, FlagsThatDifferFromTheDesignClickTheirBoxesAndSave)
{
    LoadWith(Lines({" 1 ", " 30 ", " 0 ", " 1 ", " 0 "}));
    EXPECT_EQ(state.Check1.Value, 1);
    EXPECT_EQ(state.Check2.Value, 0);
    EXPECT_EQ(state.SaveHtmlReport, 1);
    EXPECT_EQ(state.WarnOnDrop, 0);
    EXPECT_EQ(StateFile(), Lines({" 1 ", " 30 ", " 0 ", " 1 ", " 2 ", "READ ERROR RATE=100",
                                  "SPIN UP TIME=97"}));
}

TEST_F(StartupTest, WarnsOfValuesThatDroppedSinceTheLastRun)
{
    // SPIN UP TIME was saved at 98 and the drive now gives 97, so it is listed as dropped. READ
    // ERROR RATE stayed at 100 and is not.
    LoadWith(Lines({" 1 ", " 30 ", " 1 ", " 0 ", " 2 ", "READ ERROR RATE=100", "SPIN UP TIME=98"}));
    ASSERT_EQ(world.boxes.shown.size(), 1u);
    const ShownBox& box = world.boxes.shown[0];
    EXPECT_EQ(box.title, " KEMRO Quillaro v1.0");
    EXPECT_EQ(box.style.Value(), 48u);
    EXPECT_EQ(box.prompt, "W A R N I N G !\r\n\r\n1 S.M.A.R.T. value(s) dropped:\r\n\r\n"
                          "SPIN UP TIME\r\n\r\nPlease see main program interface\r\n"
                          "for more information.");
}

TEST_F(StartupTest, NoDropCheckWhileMonitoringIsOff)
{
    // The saved 200 lies above the drive's 97, yet with interval 0 no box appears.
    LoadWith(Lines({" 1 ", " 0 ", " 1 ", " 0 ", " 2 ", "READ ERROR RATE=100", "SPIN UP TIME=200"}));
    EXPECT_TRUE(world.boxes.shown.empty());
}

TEST_F(StartupTest, NoDropCheckWhileWarningsAreOff)
{
    // The same drop, but the warn flag on the third line is 0.
    LoadWith(
        Lines({" 1 ", " 30 ", " 0 ", " 0 ", " 2 ", "READ ERROR RATE=100", "SPIN UP TIME=200"}));
    EXPECT_TRUE(world.boxes.shown.empty());
}

TEST_F(StartupTest, ASavedDriveThatIsNoLongerIdeReportsEverySavedName)
{
    // Slot 1 holds an ATAPI drive here, so neither saved name meets a row and both are reported.
    const std::string saved = Lines({" 2 ", " 30 ", " 1 ", " 0 ", " 2 ", "A=1", "B=2"});
    LoadWith(saved);
    EXPECT_EQ(state.Label12.Caption, "Primary Slave : ATAPI Drive");
    EXPECT_EQ(state.RowsShown, 0);
    EXPECT_EQ(StateFile(), saved); // nothing shown, nothing saved
    ASSERT_EQ(world.boxes.shown.size(), 1u);
    EXPECT_NE(world.boxes.shown[0].prompt.find("2 S.M.A.R.T. value(s) dropped:\r\n\r\nA\r\nB\r\n"),
              std::string::npos);
}

TEST_F(StartupTest, ACountOfZeroComparesNothing)
{
    // With a count of 0 the following line is not read, so nothing is compared.
    LoadWith(Lines({" 1 ", " 30 ", " 1 ", " 0 ", " 0 ", "SPIN UP TIME=200"}));
    EXPECT_TRUE(state.SavedLines.empty());
    EXPECT_TRUE(world.boxes.shown.empty());
}

TEST_F(StartupTest, ADirectoryInTheStateFilesPlaceIsAFirstStartThatSavesNothing)
{
    // A directory takes the state file's name in a real folder, so that file can be neither read
    // nor written.
    const testsupport::ScratchFolder scratch;
    std::filesystem::create_directory(scratch.path() / "smdata.bin");
    platform::FolderOnDisk programFolder(scratch.path());
    Form1 onDisk{world.Services(programFolder)};
    onDisk.Form_Load();
    EXPECT_TRUE(onDisk.State().Visible);
    EXPECT_EQ(onDisk.State().RowsShown, 2); // the state lives on in memory
    EXPECT_TRUE(std::filesystem::is_directory(scratch.path() / "smdata.bin"));
    // The directory is the folder's only entry: the failed save left no other file behind.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(scratch.path()),
                            std::filesystem::directory_iterator()),
              1);
}

} // namespace
