// How a read turns the drive's sectors into a report: device map, identify fields,
// attribute and threshold tables.

#include "AttributeNames.h"
#include "SimulatedDriveFixture.h"
#include "mSMARTCall.h"

#include <string>

namespace {

using platform::sim::DriveSet;
using platform::sim::SimulatedPosition;
using test_support::Drive;
using test_support::IdentifySector;
using test_support::ThresholdsSector;
using test_support::ValuesSector;

// Checks how ReadDrive turns the simulated drive's answers into a DriveReport. It covers which
// device-map bits make an ATAPI drive, how 9x positions share one device, and how the identify
// texts and geometry words are decoded. It also covers how the attribute and threshold tables are
// walked and paired, and the attribute-name table. Each fixture test installs a drive set with
// Use, and installing again replaces the earlier set. Slots not given a platform use the fixture's
// default.
constexpr DWORD k9x = VER_PLATFORM_WIN32_WINDOWS;

// Uses default identify fields, so only the two tables vary.
SimulatedPosition DriveWithTables(const platform::sim::Sector& values,
                                  const platform::sim::Sector& thresholds)
{
    return Drive(IdentifySector({}), values, thresholds);
}

// --- Device map -----------------------------------------------------------------------

using DeviceMapTest = SimulatedDriveTest;

// On 9x, slot 3's ATAPI bit is bit seven of the map, and the read ignores it, so the drive reads
// as IDE.
TEST_F(DeviceMapTest, SecondarySlaveIsNeverAtapiBecauseBitSevenIsIgnored)
{
    SimulatedPosition drive = DriveWithTables(ValuesSector({}), ThresholdsSector({}));
    drive.atapi = true; // map 0x88
    Use(test_support::SetWith(3, drive, k9x));
    EXPECT_EQ(ReadDrive(Driver(), 3).Kind, DriveKind::IdeDrive);
}

TEST_F(DeviceMapTest, AtapiBitMakesAnAtapiDriveThatStillReadsOn)
{
    // Identify is refused, yet the read goes on to the attribute table. That gives empty texts,
    // zero geometry and a count of 1 on both primary and secondary master.
    SimulatedPosition drive = DriveWithTables(ValuesSector({{9, 1, 1}}), ThresholdsSector({}));
    drive.atapi = true; // map 0x11 at slot 0, 0x44 at slot 2
    drive.identifyRefused = true;
    for (const DriveSlot slot : {0, 2}) {
        Use(test_support::SetWith(slot, drive));
        const DriveReport report = ReadDrive(Driver(), slot);
        EXPECT_EQ(report.Kind, DriveKind::AtapiDrive);
        EXPECT_EQ(report.Model, "");
        EXPECT_EQ(report.Cylinders, 0);
        EXPECT_EQ(report.AttributeCount, 1); // the steps after enable run for ATAPI too
    }
}

// Both 9x positions open the same device, so only the drive number in the command tells them
// apart. The slave is read first, and the master's answer after it shows nothing carried over.
TEST_F(DeviceMapTest, NinexSlaveIsAddressedByDriveNumberNotByTheSharedDevice)
{
    DriveSet set;
    set.platformId = k9x;
    set.positions[0] = Drive(IdentifySector({.model = "MASTER"}), {}, {});
    set.positions[1] = Drive(IdentifySector({.model = "SLAVE"}), {}, {});
    Use(set);
    EXPECT_EQ(ReadDrive(Driver(), 1).Model.substr(0, 5), "SLAVE");
    EXPECT_EQ(ReadDrive(Driver(), 0).Model.substr(0, 6), "MASTER");
}

// --- Identify data --------------------------------------------------------------------

using IdentifyTest = SimulatedDriveTest;

// The read keeps the full fixed-width fields: a 40-character model padded with blanks, 8-character
// firmware and a 20-character serial with its leading blanks. TrimmedDriveText trims them only for
// display.
TEST_F(IdentifyTest, TextsArePairSwappedAndKeptUntrimmed)
{
    Use(test_support::SetWith(0, Drive(IdentifySector({.model = "WDC WD2500JB-00REA0",
                                                       .firmware = "1.02",
                                                       .serial = "     WD-WMANK4051741"}),
                                       {}, {})));
    const DriveReport report = ReadDrive(Driver(), 0);
    EXPECT_EQ(report.Model, "WDC WD2500JB-00REA0" + std::string(21, ' '));
    EXPECT_EQ(report.Firmware, "1.02    ");
    EXPECT_EQ(report.SerialNumber, "     WD-WMANK4051741");
}

TEST_F(IdentifyTest, NulPaddingStaysInTheText)
{
    // 12 characters plus 28 NULs fill the 40-character model field exactly.
    const std::string model = "MCCOE64GEMPP" + std::string(28, '\0');
    Use(test_support::SetWith(0, Drive(IdentifySector({.model = model}), {}, {})));
    EXPECT_EQ(ReadDrive(Driver(), 0).Model, model);
}

// 40000 and 65535 would come out negative if the 16-bit words were read as signed.
TEST_F(IdentifyTest, GeometryWordsAreUnsigned)
{
    Use(test_support::SetWith(
        0, Drive(IdentifySector({.cylinders = 40000, .heads = 65535, .sectorsPerTrack = 63}), {},
                 {})));
    const DriveReport report = ReadDrive(Driver(), 0);
    EXPECT_EQ(report.Cylinders, 40000);
    EXPECT_EQ(report.Heads, 65535);
    EXPECT_EQ(report.SectorsPerTrack, 63);
}

TEST_F(IdentifyTest, BytesPastTheFirstHalfOfTheSectorPlayNoPart)
{
    SimulatedPosition drive = Drive(IdentifySector({}), {}, {});
    Use(test_support::SetWith(0, drive));
    const DriveReport plain = ReadDrive(Driver(), 0);
    // Filling bytes 256 onward must give a report equal to the first, so only the first 256 bytes
    // are decoded.
    std::fill(drive.identify.begin() + 256, drive.identify.end(), std::uint8_t{0xEE});
    Use(test_support::SetWith(0, drive));
    EXPECT_EQ(ReadDrive(Driver(), 0), plain);
}

TEST_F(IdentifyTest, ASecondReadDoesNotInheritTheFirstReadsTexts)
{
    DriveSet set;
    set.positions[0] = Drive(IdentifySector({.model = "FIRST"}), ValuesSector({{1, 1, 1}}), {});
    set.positions[1] = Drive(IdentifySector({}), {}, {});
    // Slot 1 refuses identify and has no tables, so any text or attribute in its report could only
    // come from the earlier read.
    set.positions[1].identifyRefused = true;
    Use(set);
    ASSERT_EQ(ReadDrive(Driver(), 0).Model.substr(0, 5), "FIRST");
    const DriveReport second = ReadDrive(Driver(), 1);
    EXPECT_EQ(second.Model, "");
    EXPECT_EQ(second.SerialNumber, "");
    EXPECT_EQ(second.Firmware, "");
    EXPECT_TRUE(second.Attributes.empty());
}

// --- Attribute and threshold tables ---------------------------------------------------

using AttributeTableTest = SimulatedDriveTest;

TEST_F(AttributeTableTest, EmptyEntriesAreSkippedWithoutEndingTheTable)
{
    // The zero-id entry sits between two real ones and is skipped. Counting goes on past it, so
    // the count is 2, not 1. The third entry gives no raw value and so carries the builder's
    // kFillerRaw.
    Use(test_support::SetWith(
        0, DriveWithTables(
               ValuesSector({{1, 100, 90, 0x000F, 0xFE'DCBA'9876}, {0, 0, 0}, {3, 95, 92, 0x0003}}),
               ThresholdsSector({{1, 51}, {0, 0}, {3, 21}}))));
    const DriveReport report = ReadDrive(Driver(), 0);
    ASSERT_EQ(report.AttributeCount, 2);
    EXPECT_EQ(report.Attributes,
              (std::vector<SmartAttribute>{
                  {1, "READ ERROR RATE", 100, 51, 90, 0x000F, 0xFE'DCBA'9876, 0x5A},
                  {3, "SPIN UP TIME", 95, 21, 92, 0x0003, test_support::kFillerRaw, 0x5A}}));
}

TEST_F(AttributeTableTest, UnknownIdsGetANumberedName)
{
    // Ids missing from the name table, including 255, get "Unknown value (N)" with NameUnknown
    // set. Only id 9 resolves.
    Use(test_support::SetWith(
        0, DriveWithTables(ValuesSector({{195, 1, 1}, {9, 2, 2}, {229, 3, 3}, {255, 4, 4}}),
                           ThresholdsSector({}))));
    const DriveReport report = ReadDrive(Driver(), 0);
    ASSERT_EQ(report.Attributes.size(), 4u);
    EXPECT_EQ(report.Attributes[0].Name, "Unknown value (195)");
    EXPECT_EQ(report.Attributes[1].Name, "POWER ON HOURS COUNT");
    EXPECT_EQ(report.Attributes[2].Name, "Unknown value (229)");
    EXPECT_EQ(report.Attributes[3].Name, "Unknown value (255)");
    for (const SmartAttribute& attribute : report.Attributes)
        EXPECT_EQ(attribute.NameUnknown, attribute.Id != 9) << int{attribute.Id};
}

TEST_F(AttributeTableTest, ThresholdsArePairedByIdNotByPosition)
{
    // Thresholds are looked up by id, so their order in the sector does not matter. The threshold
    // for id 200 has no value entry and is dropped.
    Use(test_support::SetWith(0, DriveWithTables(ValuesSector({{1, 100, 100}, {3, 100, 100}}),
                                                 ThresholdsSector({{3, 21}, {200, 99}, {1, 51}}))));
    const DriveReport report = ReadDrive(Driver(), 0);
    ASSERT_EQ(report.Attributes.size(), 2u);
    EXPECT_EQ(report.Attributes[0].Threshold, 51);
    EXPECT_EQ(report.Attributes[1].Threshold, 21);
}

TEST_F(AttributeTableTest, RepeatedIdsGiveTheFirstRecordTheLastThreshold)
{
    // Both threshold entries match the first record, and the later one, 36, overwrites 10. The
    // second record then gets 0, while its current value of 90 shows it is still its own record.
    Use(test_support::SetWith(0, DriveWithTables(ValuesSector({{5, 100, 100}, {5, 90, 90}}),
                                                 ThresholdsSector({{5, 10}, {5, 36}}))));
    const DriveReport report = ReadDrive(Driver(), 0);
    ASSERT_EQ(report.Attributes.size(), 2u);
    EXPECT_EQ(report.Attributes[0].Threshold, 36);
    EXPECT_EQ(report.Attributes[1].Threshold, 0);
    EXPECT_EQ(report.Attributes[1].CurrentValue, 90);
}

TEST_F(AttributeTableTest, AFullTableGivesThirtyRecordsAndNothingBeyondIsRead)
{
    std::vector<test_support::ValueEntry> values;
    std::vector<test_support::ThresholdEntry> thresholds;
    for (std::uint8_t i = 0; i < 30; ++i) {
        values.push_back({static_cast<std::uint8_t>(i + 1), static_cast<std::uint8_t>(200 + i),
                          static_cast<std::uint8_t>(100 + i)});
        thresholds.push_back({static_cast<std::uint8_t>(i + 1), i});
    }
    SimulatedPosition drive = DriveWithTables(ValuesSector(values), ThresholdsSector(thresholds));
    // The bytes after entry 29 would read as a 31st entry with id 7 if they were walked.
    std::fill(drive.values.begin() + 362, drive.values.end(), std::uint8_t{7});
    std::fill(drive.thresholds.begin() + 362, drive.thresholds.end(), std::uint8_t{7});
    Use(test_support::SetWith(2, drive));

    const DriveReport report = ReadDrive(Driver(), 2);
    ASSERT_EQ(report.AttributeCount, 30);
    ASSERT_EQ(report.Attributes.size(), 30u);
    // Id 7 is entry 6 and got threshold 6. A 31st entry built from the filler bytes would have
    // matched id 7 and changed it.
    EXPECT_EQ(report.Attributes[6].Threshold, 6); // id 7 keeps its own threshold
    EXPECT_EQ(report.Attributes[29].Id, 30);
    EXPECT_EQ(report.Attributes[29].CurrentValue, 229);
    EXPECT_EQ(report.Attributes[29].WorstValue, 129);
    EXPECT_EQ(report.Attributes[29].Threshold, 29);
}

// --- Attribute names ------------------------------------------------------------------

// Every entry is found by its id as a read writes it, and the ids rise through the table.
TEST(AttributeNamesTest, EveryEntryIsFoundByItsDecimalId)
{
    // The keys must be canonical decimals, strictly rising and at most 255, so "09" would fail.
    // Each key must find its own non-empty name, and the table holds exactly 35 entries.
    const AttributeNames names = AttributeNames::Build();
    int previous = -1;
    std::size_t entries = 0;
    for (const AttributeNameEntry& entry : names) {
        SCOPED_TRACE(entry.Key);
        const int id = std::stoi(std::string(entry.Key));
        EXPECT_EQ(std::to_string(id), entry.Key);
        EXPECT_GT(id, previous);
        EXPECT_LE(id, 255);
        EXPECT_EQ(names.Find(entry.Key), entry.Name);
        EXPECT_FALSE(entry.Name.empty());
        previous = id;
        ++entries;
    }
    EXPECT_EQ(entries, 35u);
}

TEST(AttributeNamesTest, LooksUpByExactDecimalKey)
{
    const AttributeNames names = AttributeNames::Build();
    EXPECT_EQ(names.Find("194"), "TEMPERATURE");
    EXPECT_EQ(names.Find("231"), "TEMPERATURE II");
    EXPECT_EQ(names.Find("221"), "G SENSE ERROR RATE II");
    EXPECT_EQ(names.Find("230"), "GMR HEAD AMPLITUDE");
    EXPECT_EQ(names.Find("5"), "REALLOCATION SECTOR COUNT");
    // Lookup compares the key text exactly, so a leading zero finds nothing even though 9 has a
    // name.
    EXPECT_EQ(names.Find("09"), std::nullopt);
    EXPECT_EQ(names.Find("195"), std::nullopt);
    EXPECT_EQ(names.Find("240"), std::nullopt);
}

} // namespace
