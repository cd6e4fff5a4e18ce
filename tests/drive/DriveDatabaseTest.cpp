// The drive database's entry format and smartctl's way of matching a drive to an entry, on
// hand-written entries (the real file is compared with smartctl in tests/check).

#include "DriveDatabase.h"

#include <gtest/gtest.h>

namespace {

constexpr std::string_view kDatabase = R"(
/* comment */
  { "VERSION: 1", "-", "-", "Version information", "" },
  { "DEFAULT", "-", "-", "Default settings",
    "-v 9,raw24(raw8),Power_On_Hours "
    "-v 7,raw48,Seek_Error_Rate,HDD" // only spinning drives
  },
  { "$Ignored", "IGNORED.*", "", "", "" },
  { "Alternatives", "FOO [0-9]+|BAR", "", "", "" },
  { "Optional", "ABC?D", "", "", "" },
  { "Firmware", "FW MODEL", "1\\.[0-9]", "Update the firmware.", "-v 9,minutes" },
  { "Any firmware", "FW MODEL", "", "", "-v 9,raw48,Hours_Any" },
  { "Broken", "BROKEN(", "", "", "" },
  { "USB: x; y", "0x1234:0x5678", "", "", "-d sat" },
)";

TEST(DriveDatabase, MatchesModelAndFirmwareAsSmartctlDoes)
{
    const auto entries = ParseDriveDatabase(kDatabase);
    ASSERT_TRUE(entries);
    ASSERT_EQ(entries->size(), 9u);
    EXPECT_EQ((*entries)[5].FirmwarePattern, "1\\.[0-9]"); // the C escape taken away once
    const DriveDatabase database(std::move(*entries));

    struct Case {
        const char* model;
        const char* firmware;
        const char* family;
    };
    for (const Case& c : {
             Case{"FOO 12", "", "Alternatives"},
             {"BAR", "", "Alternatives"},
             {"BARX", "", ""}, // the whole text must match
             {"ABD", "", "Optional"},
             {"ABCD", "", "Optional"},
             {"FW MODEL", "1.5", "Firmware"},
             {"FW MODEL", "2.0", "Any firmware"}, // the first match wins
             {"IGNORED 1", "", ""},
             {"BROKEN(", "", ""}, // an expression that does not compile matches nothing
             {"0x1234:0x5678", "", ""},
         }) {
        SCOPED_TRACE(c.model);
        EXPECT_EQ(database.Describe(c.model, c.firmware, 0).ModelFamily, c.family);
    }

    const DriveDescription fw = database.Describe("FW MODEL", "1.5", 0);
    EXPECT_EQ(fw.Warning, "Update the firmware.");
    EXPECT_EQ(fw.NameOf(9), "Power_On_Minutes");
    EXPECT_EQ(database.Describe("FW MODEL", "2.0", 0).NameOf(9), "Hours_Any");
    // Defaults for every drive; a default meant for spinning drives names nothing on an SSD.
    const DriveDescription unknown = database.Describe("OTHER", "", 1);
    EXPECT_EQ(unknown.NameOf(9), "Power_On_Hours");
    EXPECT_EQ(unknown.NameOf(7), "Unknown_SSD_Attribute");
    EXPECT_EQ(database.Describe("OTHER", "", 7200).NameOf(7), "Seek_Error_Rate");
    EXPECT_EQ(unknown.NameOf(200), "Unknown_Attribute");
}

TEST(DriveDatabase, RawFormatsPrintAsSmartctlDoes)
{
    // Raw bytes 0 to 5: 0x39 0x1d 0x01 0x00 0x00 0x00 (73017 minutes), reserved byte 0x07.
    const SmartAttribute minutes{9, "", 100, 0, 100, 0x32, 0x011d39, 0x07};
    struct Case {
        const char* option;
        const char* text;
    };
    for (const Case& c : {
             Case{"9,minutes", "1216h+57m"},
             {"9,raw48", "73017"},
             {"9,hex48", "0x000000011d39"},
             {"9,raw8", "0 0 0 1 29 57"},
             {"9,raw16", "0 1 7481"},
             {"9,raw56", "1970324837047609"}, // the reserved byte on top: 0x07 << 48 | 73017
             {"9,sec2hour", "20h+16m+57s"},
             {"9,halfmin2hour", "608h+28m"},
             {"9,raw24/raw24", "0/73017"},
             {"9,raw48:012345", "62796733612032"}, // 0x391d01000000
             {"9,temp10x", "748.1"},
         }) {
        SCOPED_TRACE(c.option);
        AttributeDefinitions definitions;
        ASSERT_TRUE(ApplyAttributeOption(c.option, kDriveOptions, definitions));
        EXPECT_EQ(RawValueText(definitions[9], minutes), c.text);
    }
    AttributeDefinitions definitions;
    for (const char* refused : {"0,raw48", "256,raw48", "9,nosuch", "9,raw48:x", "9", "9,raw48,A,XYZ"})
        EXPECT_FALSE(ApplyAttributeOption(refused, kDriveOptions, definitions)) << refused;
    EXPECT_EQ(LeadingNumber("2016h+57m"), "2016");
    EXPECT_EQ(LeadingNumber("0x00000000002a"), "42");
    EXPECT_EQ(LeadingNumber("34.5"), "34.5");
    EXPECT_EQ(LeadingNumber("-5 (1 2)"), "-5");
    EXPECT_EQ(LeadingNumber("?"), "0");
}

TEST(DriveDatabase, RefusesTextOutsideTheFormat)
{
    for (const char* damaged : {
             R"({ "a", "b", "c", "d" })",        // four strings
             R"({ "a", "b", "c", "d", "e" )",    // not closed
             R"({ "a", "b", "c", "d", "e)",      // a string not closed
             R"(/* { "a", "b", "c", "d", "e" })", // a comment not closed
             R"(int x; { "a", "b", "c", "d", "e" })",
         })
        EXPECT_FALSE(ParseDriveDatabase(damaged)) << damaged;
    EXPECT_EQ(ParseDriveDatabase("// nothing but a comment\n"), std::vector<DriveDatabaseEntry>{});
}

} // namespace
