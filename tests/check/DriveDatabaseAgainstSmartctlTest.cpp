// smartctl's drive database as the check reads it, against smartctl's reading of the recorded
// drives (their smartctl.json): the model family, every attribute's name and RAW_VALUE column.
// The database is smartmontools' own file on this machine.

#include "DriveCheck.h"
#include "DriveDatabaseFile.h"
#include "sim/Blob.h"

#include "ScratchFolder.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

DriveCheck CheckRecorded(const fs::path& folder, const DriveDatabase* database)
{
    const auto blob = platform::sim::LoadBlob(folder / "blob");
    return CheckDriveSectors(0, "/dev/sda",
                             {DriveKind::IdeDrive, blob.identify, blob.values, blob.thresholds},
                             nullptr, database);
}

class DriveDatabaseAgainstSmartctl : public testing::Test {
protected:
    void SetUp() override
    {
        if (!loaded_.Database)
            GTEST_SKIP() << loaded_.Note;
    }
    static inline LoadedDriveDatabase loaded_ = LoadDriveDatabase(std::nullopt);
};

TEST_F(DriveDatabaseAgainstSmartctl, NamesFamiliesAndRawValuesAreSmartctls)
{
    int known = 0;
    for (const auto& entry : fs::directory_iterator(QUILLARO_REAL_DRIVES_DIR)) {
        if (!fs::exists(entry.path() / "smartctl.json"))
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        std::ifstream json(entry.path() / "smartctl.json");
        const nlohmann::json smartctl = nlohmann::json::parse(json);
        const DriveCheck check = CheckRecorded(entry.path(), &*loaded_.Database);

        EXPECT_EQ(check.ModelFamily, smartctl.value("model_family", ""));
        known += check.ModelFamily.empty() ? 0 : 1;
        const auto& table = smartctl["ata_smart_attributes"]["table"];
        ASSERT_EQ(check.Attributes.size(), table.size());
        for (std::size_t i = 0; i < table.size(); ++i) {
            EXPECT_EQ(check.Attributes[i].Name, table[i]["name"]);
            EXPECT_EQ(check.Attributes[i].RawText, table[i]["raw"]["string"]);
        }
        EXPECT_EQ(check.Smart->Available, smartctl["smart_support"]["available"]);
        EXPECT_EQ(check.Smart->Enabled, smartctl["smart_support"]["enabled"]);
    }
    EXPECT_EQ(known, 11); // smartctl knows all but two of them
}

// The figures the issue names, by hand from smartctl's output: the Maxtor's and the Toshiba's
// power-on time in hours, not minutes; the Intel SSD's host writes and unsafe shutdowns under
// their names.
TEST_F(DriveDatabaseAgainstSmartctl, ShowsWhatTheDefaultsGotWrong)
{
    struct Case {
        const char* drive;
        std::uint8_t id;
        const char* name;
        const char* number;
    };
    for (const Case& c : {
             Case{"Maxtor_96147H8--BAC51KJ0", 9, "Power_On_Minutes", "2016"},
             Case{"TOSHIBA_MK1651GSY--38IGT0G5T", 9, "Power_On_Minutes", "6310"},
             Case{"INTEL_SSDSA2MH080G1GC--045C8820", 225, "Host_Writes_32MiB", "25105"},
             Case{"INTEL_SSDSA2MH080G1GC--045C8820", 192, "Unsafe_Shutdown_Count", "323"},
         }) {
        SCOPED_TRACE(c.drive);
        const DriveCheck check =
            CheckRecorded(fs::path(QUILLARO_REAL_DRIVES_DIR) / c.drive, &*loaded_.Database);
        const auto found = std::ranges::find_if(
            check.Attributes, [&](const CheckedAttribute& a) { return a.Record.Id == c.id; });
        ASSERT_NE(found, check.Attributes.end());
        EXPECT_EQ(found->Name, c.name);
        EXPECT_EQ(found->RawNumber, c.number);
    }
}

// Without the database: the built-in defaults, and a note that says why.
TEST(DriveDatabaseFile, AMissingOrDamagedFileLeavesTheDefaults)
{
    const testsupport::ScratchFolder scratch;
    const fs::path& folder = scratch.path();
    std::ofstream(folder / "damaged.h") << "{ \"family\", \"model\" }\n";
    for (const char* name : {"missing.h", "damaged.h"}) {
        SCOPED_TRACE(name);
        const LoadedDriveDatabase loaded = LoadDriveDatabase(folder / name);
        EXPECT_FALSE(loaded.Database);
        EXPECT_TRUE(loaded.Note.starts_with("no drive database (")) << loaded.Note;
        EXPECT_TRUE(loaded.Note.ends_with("): smartctl's default attribute names")) << loaded.Note;
    }
    const DriveCheck check = CheckRecorded(
        fs::path(QUILLARO_REAL_DRIVES_DIR) / "Maxtor_96147H8--BAC51KJ0", nullptr);
    const auto hours = std::ranges::find_if(
        check.Attributes, [](const CheckedAttribute& a) { return a.Record.Id == 9; });
    ASSERT_NE(hours, check.Attributes.end());
    EXPECT_EQ(hours->Name, "Power_On_Hours");
    EXPECT_EQ(hours->RawNumber, "121017"); // minutes, which the defaults take for hours
    EXPECT_EQ(check.ModelFamily, "");
}

} // namespace
