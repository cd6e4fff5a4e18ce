// Every real drive's dump, read through the simulated driver and decoded straight from its
// bytes, against smartctl's decoding of the same sectors, and its self-test progress and
// capability against skdump's.

#include "DriveDatabase.h"
#include "DriveDecoding.h"
#include "DriveText.h"
#include "SelfTests.h"
#include "SimulatedDriveFixture.h"
#include "SmartctlAttributes.h"
#include "mSMARTCall.h"
#include "sim/Blob.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>

namespace {

namespace fs = std::filesystem;

std::vector<std::string> RealDriveNames()
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(QUILLARO_REAL_DRIVES_DIR, error))
        if (fs::exists(entry.path() / "blob") && fs::exists(entry.path() / "smartctl.json"))
            names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

class RealDrive : public SimulatedDriveTest, public testing::WithParamInterface<std::string> {
protected:
    fs::path Folder() const { return fs::path(QUILLARO_REAL_DRIVES_DIR) / GetParam(); }
};

TEST_P(RealDrive, DecodesAsSmartctlDoes)
{
    const platform::sim::Blob blob = platform::sim::LoadBlob(Folder() / "blob");
    const auto drive = platform::sim::PositionFromBlob(blob);
    std::ifstream jsonFile(Folder() / "smartctl.json");
    const nlohmann::json expected = nlohmann::json::parse(jsonFile);

    // The same drive read as an NT master and as a 9x slave decodes the same.
    Use(test_support::SetWith(0, drive, VER_PLATFORM_WIN32_NT));
    const DriveReport report = ReadDrive(Driver(), 0);
    Use(test_support::SetWith(3, drive, VER_PLATFORM_WIN32_WINDOWS));
    EXPECT_EQ(ReadDrive(Driver(), 3), report);
    // Decoding needs no driver: the blob's own sectors give the same report.
    EXPECT_EQ(DecodeDriveReport({DriveKind::IdeDrive, blob.identify, blob.values, blob.thresholds}),
              report);

    EXPECT_EQ(report.Kind, DriveKind::IdeDrive);
    EXPECT_EQ(TrimmedDriveText(report.Model), expected["model_name"]);
    EXPECT_EQ(TrimmedDriveText(report.SerialNumber), expected["serial_number"]);
    EXPECT_EQ(TrimmedDriveText(report.Firmware), expected["firmware_version"]);

    const auto& table = expected["ata_smart_attributes"]["table"];
    ASSERT_EQ(report.AttributeCount, table.size());
    ASSERT_EQ(report.Attributes.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const SmartAttribute& attribute = report.Attributes[i];
        SCOPED_TRACE("attribute " + std::to_string(attribute.Id));
        EXPECT_EQ(attribute.Id, table[i]["id"]);
        EXPECT_EQ(attribute.CurrentValue, table[i]["value"]);
        EXPECT_EQ(attribute.WorstValue, table[i]["worst"]);
        EXPECT_EQ(attribute.Threshold, table[i]["thresh"]);
        EXPECT_EQ(attribute.StatusFlags, table[i]["flags"]["value"]);
    }
}

// skdump's "Name: value" lines.
std::map<std::string, std::string> SkdumpFields(const fs::path& path)
{
    std::map<std::string, std::string> fields;
    std::ifstream file(path);
    for (std::string line; std::getline(file, line);)
        if (const auto colon = line.find(": "); colon != std::string::npos)
            fields[line.substr(0, colon)] = line.substr(colon + 2);
    return fields;
}

unsigned Minutes(const std::string& skdumpValue) // "42 min"
{
    return static_cast<unsigned>(std::stoul(skdumpValue));
}

// The drive's self-tests as its SMART data tells them, read through the simulated driver.
TEST_P(RealDrive, TellsSelfTestProgressAndCapabilityAsSkdumpDoes)
{
    Use(test_support::SetWith(
        1, platform::sim::PositionFromBlob(platform::sim::LoadBlob(Folder() / "blob"))));
    const auto tests = ReadSelfTests(Driver(), 1);
    ASSERT_TRUE(tests);
    const auto skdump = SkdumpFields(Folder() / "skdump.txt");

    EXPECT_FALSE(tests->nvme);
    EXPECT_EQ(tests->progress.running,
              skdump.at("Self-Test Execution Status") == "[Self-test routine in progress]");
    if (tests->progress.running)
        EXPECT_EQ(std::to_string(tests->progress.percentRemaining) + "%",
                  skdump.at("Percent Self-Test Remaining"));
    else
        EXPECT_EQ(tests->progress.percentRemaining, 0);
    EXPECT_FALSE(tests->progress.type); // ATA does not say which test runs

    const SelfTestCapability& capability = tests->capability;
    EXPECT_EQ(capability.selfTests, skdump.at("Short/Extended Self-Test Available") == "yes");
    EXPECT_EQ(capability.conveyance, skdump.at("Conveyance Self-Test Available") == "yes");
    EXPECT_EQ(capability.shortMinutes, Minutes(skdump.at("Short Self-Test Polling Time")));
    EXPECT_EQ(capability.extendedMinutes, Minutes(skdump.at("Extended Self-Test Polling Time")));
    EXPECT_EQ(capability.conveyanceMinutes,
              Minutes(skdump.at("Conveyance Self-Test Polling Time")));
}

// The names and raw values smartctl's drive database gives these drives in place of its
// defaults: a renamed attribute, or minutes counted where the default counts hours.
bool DriveDatabaseOverrides(const std::string& drive, int id)
{
    static const std::set<std::pair<std::string, int>> overrides{
        {"FUJITSU_MHY2120BH--0084000D", 240},     {"INTEL_SSDSA2MH080G1GC--045C8820", 192},
        {"INTEL_SSDSA2MH080G1GC--045C8820", 225}, {"INTEL_SSDSA2MH080G1GC--045C8820", 226},
        {"INTEL_SSDSA2MH080G1GC--045C8820", 227}, {"INTEL_SSDSA2MH080G1GC--045C8820", 228},
        {"Maxtor_96147H8--BAC51KJ0", 9},          {"SAMSUNG_HD501LJ--CR100-12", 197},
        {"TOSHIBA_MK1651GSY--38IGT0G5T", 9},
    };
    return overrides.contains({drive, id});
}

// The raw bytes whole, and smartctl's default name and the leading number of its RAW_VALUE
// column (what smartmon's series carry) for every attribute of every drive.
TEST_P(RealDrive, RawValuesAndNamesAsSmartctlPrintsThem)
{
    const platform::sim::Blob blob = platform::sim::LoadBlob(Folder() / "blob");
    const DriveReport report =
        DecodeDriveReport({DriveKind::IdeDrive, blob.identify, blob.values, blob.thresholds});
    std::ifstream jsonFile(Folder() / "smartctl.json");
    const nlohmann::json smartctl = nlohmann::json::parse(jsonFile);
    const auto& table = smartctl["ata_smart_attributes"]["table"];
    ASSERT_EQ(report.Attributes.size(), table.size());
    for (std::size_t i = 0; i < table.size(); ++i) {
        const SmartAttribute& attribute = report.Attributes[i];
        SCOPED_TRACE("attribute " + std::to_string(attribute.Id));
        EXPECT_EQ(attribute.RawValue, table[i]["raw"]["value"].get<std::uint64_t>());
        if (DriveDatabaseOverrides(GetParam(), attribute.Id))
            continue;
        EXPECT_EQ(FindSmartctlAttribute(attribute.Id).Name, table[i]["name"].get<std::string>());
        EXPECT_EQ(RawValueText(BuiltinDescription(0).Definitions[attribute.Id], attribute),
                  table[i]["raw"]["string"].get<std::string>());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Dumps, RealDrive, testing::ValuesIn(RealDriveNames()), [](const auto& test) {
        std::string name = test.param;
        std::replace_if(
            name.begin(), name.end(),
            [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); }, '_');
        return name;
    });

} // namespace
