// Showing a drive position: the drive line, the identify fields, the attribute table and the
// rows kept for the rest of the program.

#include "FakeWorld.h"
#include "Form1.h"
#include "TestDrives.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace {

// Each test gets a fresh fixture: a FakeWorld holding the drive reports and the reads log, and a
// Form1 built over that world's services.
class ShowDriveTest : public testing::Test {
protected:
    // Declared first because members are initialised in declaration order and every member below
    // reaches into it.
    FakeWorld world;
    // Aliases into world. Writing drives[i] changes what the form reads at position i, and reads
    // records each slot the form asked for, in order.
    std::array<DriveReport, 4>& drives = world.drives;
    std::vector<DriveSlot>& reads = world.reads;
    // Built after world, so Services() sees its fakes. state aliases the form's own state, so
    // tests read and write the very object the form uses.
    Form1 form{world.Services()};
    Form1State& state = form.State();

    // Checks what a position without an IDE drive must leave: every Label4 field, the maker, the
    // attribute text and the grade empty, and every Shape1 bar back to ButtonFace with border 1.
    // Each failure is tagged with the control's Name.
    void ExpectDisplayCleared() const
    {
        for (const Control& value : state.Label4)
            EXPECT_EQ(value.Caption, "") << value.Name;
        EXPECT_EQ(state.Label3.Caption, "");
        EXPECT_EQ(state.Text1.Caption, "");
        EXPECT_EQ(state.Label39.Caption, "");
        for (const Control& bar : state.Shape1) {
            EXPECT_EQ(bar.FillColor, SystemColours::ButtonFace) << bar.Name;
            EXPECT_EQ(bar.BorderWidth, 1) << bar.Name;
        }
    }
};

TEST_F(ShowDriveTest, ShowsAnIdeDrive)
{
    // The model is padded with blanks on both sides, and IdeDrive pads firmware and serial too, so
    // the captions below show the trimmed texts.
    drives[2] =
        IdeDrive("  SEAGATE ST9100821AS  ", {Attribute(9, "POWER ON HOURS COUNT", 98, 0, 98),
                                             Attribute(4, "START STOP COUNT", 1, 20, 1)});
    // 20480 MB shows as 20480 / 1000 = 20.48 GB in Label4[6].
    state.TotalVolumeMB = 20480;
    world.volumes.Volumes["c:\\"].Clusters = platform::VolumeClusters{8, 512, 0, 0};
    form.ShowDrive(2);

    // Showing a position reads its slot once and no other.
    EXPECT_EQ(reads, std::vector<DriveSlot>{2});
    EXPECT_EQ(state.Label12.Caption, "Secondary Master : IDE Drive");
    // SelectedDrive counts positions from 1, so slot 2 becomes 3.
    EXPECT_EQ(state.SelectedDrive, 3);
    EXPECT_EQ(state.Label4[0].Caption, "SEAGATE ST9100821AS");
    EXPECT_EQ(state.Label4[1].Caption, "3.CME");
    EXPECT_EQ(state.Label4[2].Caption, "5NJ0R13A");
    EXPECT_EQ(state.Label4[3].Caption, "16383");
    EXPECT_EQ(state.Label4[4].Caption, "16");
    EXPECT_EQ(state.Label4[5].Caption, "63");
    EXPECT_EQ(state.Label4[6].Caption, "20.48 GB");
    EXPECT_EQ(state.Label4[7].Caption, "512"); // no volume selected: the root of C
    EXPECT_EQ(state.Label4[8].Caption, "8");
    // The maker comes from the model and is shown in mixed case.
    EXPECT_EQ(state.Label3.Caption, "Seagate");
    // Each row is 56 characters: the id right-aligned in 3, the name, the current value ending at
    // column 39, the threshold in 9 and the worst in 8. Rows are joined by CR LF, with none after
    // the last.
    EXPECT_EQ(state.Text1.Caption, "  9 POWER ON HOURS COUNT             98        0      98\r\n"
                                   "  4 START STOP COUNT                  1       20       1");
    EXPECT_EQ(state.RowsShown, 2);
    EXPECT_EQ(state.ShownRows, (std::vector<ShownRow>{{"POWER ON HOURS COUNT", 98, 0},
                                                      {"START STOP COUNT", 1, 20}}));
    // The START STOP COUNT row has current 1 under its threshold 20, and the grade is CRITICAL.
    // The fourth bar gets border width 2.
    EXPECT_EQ(state.Label39.Caption, "CRITICAL");
    EXPECT_EQ(state.Shape1[3].BorderWidth, 2);
}

TEST_F(ShowDriveTest, ShowsAnNvmeDriveWithItsHealthLog)
{
    // NvmeDrive(0) has no critical warning, a 323 K composite temperature and no identify
    // geometry.
    drives[0] = NvmeDrive(0);
    state.TotalVolumeMB = 20480;
    form.ShowDrive(0);

    EXPECT_EQ(state.Label12.Caption, "Primary Master : NVMe Drive");
    EXPECT_EQ(state.SelectedDrive, 1);
    EXPECT_EQ(state.Label4[0].Caption, "QEMU NVMe Ctrl");
    EXPECT_EQ(state.Label4[1].Caption, "7.2.22");
    EXPECT_EQ(state.Label4[2].Caption, "QLR-NVME-0001");
    // An NVMe report carries no cylinders, heads or sectors, so those three fields stay empty.
    for (const std::size_t geometry : {3u, 4u, 5u})
        EXPECT_EQ(state.Label4[geometry].Caption, "") << geometry;
    EXPECT_EQ(state.Label4[6].Caption, "20.48 GB");
    EXPECT_EQ(state.RowsShown, 11);
    ASSERT_EQ(state.ShownRows.size(), 11u);
    // The kept row carries its Temperature kind and the 50 °C that 323 K comes out as.
    EXPECT_EQ(state.ShownRows[1],
              (ShownRow{"COMPOSITE TEMPERATURE", 0, 0, RowKind::Temperature, 50}));
    // NVMe rows keep the 56-character width with the threshold and worst columns blank. The 58
    // characters take in the CR LF as well.
    EXPECT_EQ(state.Text1.Caption.substr(0, 58),
              "  0 CRITICAL WARNING                  0                 \r\n");
    // There is one tooltip per row, empty except on a row with a temperature.
    ASSERT_EQ(state.Text1.ItemToolTips.size(), 11u);
    EXPECT_EQ(state.Text1.ItemToolTips[1], "50 \u00B0C");
    EXPECT_EQ(state.Text1.ItemToolTips[0], "");
    EXPECT_EQ(state.Label39.Caption, "GOOD"); // spare 0 with threshold 0 is not graded

    // Showing the same position again with critical warning 0x04 regrades it.
    drives[0] = NvmeDrive(0x04);
    form.ShowDrive(0);
    EXPECT_EQ(state.Label39.Caption, "CRITICAL");
}

TEST_F(ShowDriveTest, TheAtaTemperatureRowTellsDegreesCelsius)
{
    std::vector<SmartAttribute> attributes{Attribute(9, "POWER ON HOURS COUNT", 98, 0, 98),
                                           Attribute(194, "TEMPERATURE", 34, 0, 53)};
    attributes[1].RawValue = 0x0035'0014'0022;
    drives[0] = IdeDrive("X", attributes);
    form.ShowDrive(0);
    // Only the temperature row gets a tooltip. The other entry stays empty so the list lines up
    // with the rows.
    EXPECT_EQ(state.Text1.ItemToolTips, (std::vector<std::string>{"", "34 \u00B0C"}));
    EXPECT_EQ(state.ShownRows[1], (ShownRow{"TEMPERATURE", 34, 0})); // the normalised value
}

TEST_F(ShowDriveTest, HidesAttributesWithoutAName)
{
    // The attribute marked NameUnknown is left out of the text, the count and the kept rows alike,
    // so the 194 row becomes the second.
    drives[0] = IdeDrive("X", {Attribute(1, "READ ERROR RATE", 100, 6, 100),
                               UnknownAttribute(190, 69, 50, 60),
                               Attribute(194, "TEMPERATURE", 200, 0, 180)});
    form.ShowDrive(0);

    EXPECT_EQ(state.Text1.Caption, "  1 READ ERROR RATE                 100        6     100\r\n"
                                   "194 TEMPERATURE                     200        0     180");
    EXPECT_EQ(state.RowsShown, 2);
    ASSERT_EQ(state.ShownRows.size(), 2u);
    EXPECT_EQ(state.ShownRows[1], (ShownRow{"TEMPERATURE", 200, 0}));
}

TEST_F(ShowDriveTest, ShowsAnEmptyTableForADriveWithoutAttributes)
{
    // A drive with a row is shown first, so the empty drive must replace that row rather than
    // leave it.
    drives[0] = IdeDrive("X", {Attribute(1, "READ ERROR RATE", 100, 6, 100)});
    form.ShowDrive(0);
    drives[1] = IdeDrive("Y", {});
    form.ShowDrive(1);

    EXPECT_EQ(state.Text1.Caption, "");
    EXPECT_EQ(state.RowsShown, 0);
    EXPECT_TRUE(state.ShownRows.empty());
    EXPECT_EQ(state.SelectedDrive, 2);
    // A drive with no rows still grades GOOD.
    EXPECT_EQ(state.Label39.Caption, "GOOD");
}

// Positions without an IDE drive clear the screen but leave what the last IDE drive set.
TEST_F(ShowDriveTest, OtherPositionsClearTheDisplayOnly)
{
    // Slot 0 is an IDE drive with one row and slot 2 an ATAPI drive. Slot 1 keeps the default
    // report, which shows as not installed.
    drives[0] = IdeDrive("MAXTOR 6L080J4", {Attribute(4, "START STOP COUNT", 1, 20, 1)});
    drives[2] = OfKind(DriveKind::AtapiDrive);
    form.ShowDrive(0);
    // Copied after the IDE drive so each case can check that the kept rows are untouched.
    const auto keptRows = state.ShownRows;

    // Positions 1 and 2 name their place on the cable. -1 and 4 lie outside the four slots and
    // show only "Not Installed".
    const std::array<std::pair<std::int16_t, const char*>, 4> cases{{
        {1, "Primary Slave : Not Installed"},
        {2, "Secondary Master : ATAPI Drive"},
        {-1, "Not Installed"},
        {4, "Not Installed"},
    }};
    for (const auto& [index, driveLine] : cases) {
        SCOPED_TRACE(index);
        form.ShowDrive(index);
        EXPECT_EQ(state.Label12.Caption, driveLine);
        ExpectDisplayCleared();
        // SelectedDrive and the row count stay at what drive 0 set.
        EXPECT_EQ(state.SelectedDrive, 1);
        EXPECT_EQ(state.RowsShown, 1);
        EXPECT_EQ(state.ShownRows, keptRows);
    }
    // A position outside 0 to 3 reads no drive.
    EXPECT_EQ(reads, (std::vector<DriveSlot>{0, 1, 2}));
}

TEST_F(ShowDriveTest, APositionNotReachedTellsWhyInItsTooltip)
{
    const std::string why = "needs administrator rights or the Quillaro disk service";
    world.notes[1].AccessProblem = why;
    // Position 1 has no drive, so the back end's reason becomes its option button's tooltip.
    form.ShowDrive(1);
    EXPECT_EQ(state.Label12.Caption, "Primary Slave : Not Installed");
    EXPECT_EQ(state.Option1[1].ToolTip, why);

    // Reached again (the service started): the drive shows and the reason goes.
    world.notes[1].AccessProblem.clear();
    drives[1] = IdeDrive("MAXTOR 6L080J4", {Attribute(4, "START STOP COUNT", 1, 20, 1)});
    form.ShowDrive(1);
    EXPECT_EQ(state.Option1[1].ToolTip, "");
    // A drive read whatever the back end says: no reason beside it.
    world.notes[1].AccessProblem = why;
    form.ShowDrive(1);
    EXPECT_EQ(state.Label12.Caption, "Primary Slave : IDE Drive");
    EXPECT_EQ(state.Option1[1].ToolTip, "");
}

// The node behind a position stands first, read or not; the reason, when there is one, below:
// the position's own, whichever position the back end met a problem at last.
TEST_F(ShowDriveTest, APositionsTooltipNamesItsDeviceNodeAndThenWhyItWasNotRead)
{
    const std::string nvmeWhy = "no permission for NVMe admin commands";
    const std::string ataWhy = "no permission for ATA pass-through";
    // Each note holds the device node, a text for the drive line's tooltip, an optional
    // temperature and the access problem.
    world.notes[0] = {"/dev/nvme0", "", std::nullopt, nvmeWhy};
    world.notes[1] = {"/dev/sda", "", std::nullopt, ataWhy};
    world.notes[2].AccessProblem = ataWhy;
    // Neither position has a drive. Position 0 has a node and a reason; position 2 has only a
    // reason.
    form.ShowDrive(0);
    form.ShowDrive(2);
    EXPECT_EQ(state.Option1[0].ToolTip, "/dev/nvme0\n" + nvmeWhy);
    EXPECT_EQ(state.Option1[2].ToolTip, ataWhy) << "no node: the reason alone";
    // Position 3 has neither a node nor a reason, so its tooltip is empty.
    form.ShowDrive(3);
    EXPECT_EQ(state.Option1[3].ToolTip, "") << "nothing there, and nothing in the way";

    drives[1] = IdeDrive("MAXTOR 6L080J4", {Attribute(4, "START STOP COUNT", 1, 20, 1)});
    // Once slot 1 is read its reason goes, leaving the node alone.
    form.ShowDrive(1);
    EXPECT_EQ(state.Option1[1].ToolTip, "/dev/sda");
}

// Without its helper an NVMe drive shows what sysfs tells: the drive line's tooltip says what is
// missing and gives the sensor's temperature, and the position's tooltip tells why.
TEST_F(ShowDriveTest, AnNvmeDriveReadOnlyInPartSaysWhatIsMissing)
{
    const std::string why = "no permission for NVMe admin commands: ...";
    // The second field and the 41 °C temperature make up the drive line's tooltip, one to a line.
    world.notes[0] = {"/dev/nvme0", "health log needs the NVMe helper", 41, why};
    // Only kind and model are set. With no health log there are no rows, no bar colours and no
    // grade.
    drives[0].Kind = DriveKind::NvmeDrive;
    drives[0].Model = "QEMU NVMe Ctrl";
    form.ShowDrive(0);
    EXPECT_EQ(state.Label12.Caption, "Primary Master : NVMe Drive");
    EXPECT_EQ(state.Label12.ToolTip, "health log needs the NVMe helper\n41 \u00B0C");
    EXPECT_EQ(state.Option1[0].ToolTip, "/dev/nvme0\n" + why);
    EXPECT_EQ(state.Label4[Label4Index::Model].Caption, "QEMU NVMe Ctrl");
    EXPECT_EQ(state.RowsShown, 0);
    for (const Control& bar : state.Shape1) // no health log, no grade
        EXPECT_EQ(bar.FillColor, SystemColours::ButtonFace) << bar.Name;
    EXPECT_EQ(state.Label39.Caption, "");

    // With the second field empty and no temperature, the drive line's tooltip clears. The node
    // stays on the position's tooltip.
    world.notes[0] = {"/dev/nvme0", "", std::nullopt, ""}; // read in full later
    form.ShowDrive(0);
    EXPECT_EQ(state.Label12.Caption, "Primary Master : NVMe Drive");
    EXPECT_EQ(state.Label12.ToolTip, "");
    EXPECT_EQ(state.Option1[0].ToolTip, "/dev/nvme0");
}

TEST_F(ShowDriveTest, KeepsNothingFromAnEarlierDrive)
{
    drives[0] = IdeDrive("WDC WD2500JB-00REA0", {Attribute(4, "START STOP COUNT", 1, 20, 1),
                                                 Attribute(9, "POWER ON HOURS COUNT", 97, 0, 97)});
    // The second drive empties every identify text: an empty model, no firmware, a serial of 20
    // blanks that trims to nothing, and 0 cylinders.
    drives[1] = IdeDrive("", {Attribute(12, "POWER CYCLE COUNT", 252, 0, 252)});
    drives[1].Firmware.clear();
    drives[1].SerialNumber = std::string(20, ' ');
    drives[1].Cylinders = 0;
    // Drive 0 goes first, so any stale caption, row, maker or bar colour would show.
    form.ShowDrive(0);
    form.ShowDrive(1);

    EXPECT_EQ(state.Label12.Caption, "Primary Slave : IDE Drive");
    EXPECT_EQ(state.Label4[0].Caption, "");
    EXPECT_EQ(state.Label4[1].Caption, "");
    EXPECT_EQ(state.Label4[2].Caption, "");
    // Zero cylinders still print as "0", unlike the empty texts.
    EXPECT_EQ(state.Label4[3].Caption, "0");
    // An empty model gives the maker "Unknown".
    EXPECT_EQ(state.Label3.Caption, "Unknown");
    EXPECT_EQ(state.Text1.Caption, " 12 POWER CYCLE COUNT               252        0     252");
    EXPECT_EQ(state.ShownRows, (std::vector<ShownRow>{{"POWER CYCLE COUNT", 252, 0}}));
    EXPECT_EQ(state.Label39.Caption, "GOOD");
    EXPECT_EQ(state.Shape1[3].FillColor, SystemColours::ButtonFace);
}

// A drive pads its texts with NULs as well as blanks; neither reaches the screen.
TEST_F(ShowDriveTest, IdentifyTextsEndAtTheirFirstNul)
{
    drives[0] = IdeDrive("MCCOE64GEMPP", {});
    // The length argument keeps both NULs in the string; built from the literal alone, it would
    // stop at the first.
    drives[0].Firmware = std::string("2.9.09\0\0", 8);
    form.ShowDrive(0);
    EXPECT_EQ(state.Label4[1].Caption, "2.9.09");
}

TEST_F(ShowDriveTest, CapacityUsesTheUsersDecimalSeparator)
{
    drives[0] = IdeDrive("X", {});
    // A second form whose services use a comma as the decimal separator; the fixture's form is
    // left alone.
    Form1 comma{world.Services(",")};
    comma.State().TotalVolumeMB = 20480;
    comma.ShowDrive(0);
    EXPECT_EQ(comma.State().Label4[6].Caption, "20,48 GB");
}

TEST_F(ShowDriveTest, LoadShowsPrimaryMaster)
{
    drives[0] = IdeDrive("X", {});
    // Form_Load reads only slot 0 and marks its option button.
    form.Form_Load();
    EXPECT_EQ(reads, std::vector<DriveSlot>{0});
    EXPECT_EQ(state.Label12.Caption, "Primary Master : IDE Drive");
    EXPECT_EQ(state.SelectedDrive, 1);
    EXPECT_EQ(state.Option1[0].Value, 1);
    EXPECT_EQ(state.SSTab1.Font, (FontSpec{"Verdana", 7, false}));
    // TotalVolumeMB is never set here and shows as 0 GB.
    EXPECT_EQ(state.Label4[6].Caption, "0 GB");
}

} // namespace
