// Every real drive's dump shown in the window, through the simulated driver, checked against
// smartctl's decoding of the same sectors and against the maker and grade worked out by hand
// from that decoding.

#include "FakeWorld.h"
#include "Form1.h"
#include "sim/Blob.h"
#include "sim/SimulatedDriver.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// One dump folder and the maker and grade the window must show for it.
struct Expected {
    const char* folder;
    const char* maker;
    const char* grade;
};

// The grade follows from the worst named attribute in smartctl.json, noted beside each drive
// as id: current / threshold. No model text holds "seagate" or "western", so Seagate's ST and
// Western Digital's WDC models show "Unknown".
const Expected kDrives[] = {
    {"FUJITSU_MHY2120BH--0084000D", "Fujitsu", "CRITICAL"},     // 1: 100/46, 0.739
    {"FUJITSU_MHY2120BH--0085000B", "Fujitsu", "CRITICAL"},     // 1: 100/46
    {"FUJITSU_MHY2250BH--0085000B", "Fujitsu", "CRITICAL"},     // 1: 100/46
    {"INTEL_SSDSA2MH080G1GC--045C8820", "Unknown", "CRITICAL"}, // 227: 0/0, 1
    {"MCCOE64GEMPP--2.9.09", "Unknown", "CRITICAL"},            // 1: 99/51, 0.761
    {"Maxtor_96147H8--BAC51KJ0", "Maxtor", "FAIR"},             // 3: 196/63, 0.296
    {"SAMSUNG_HD501LJ--CR100-12", "Unknown", "CRITICAL"},       // 1: 100/51, 0.756
    {"SAMSUNG_MMCQE28G8MUP--0VA_VAM08L1Q", "Unknown", "POOR"},  // 9: 99/0, 0.607
    {"ST320410A--3.39", "Unknown", "CRITICAL"},                 // 1: 83/25, 0.744
    {"ST9100821AS--3.CME", "Unknown", "CRITICAL"},              // 4: 1/20, 1.082
    {"TOSHIBA_MK1651GSY--38IGT0G5T", "Unknown", "CRITICAL"},    // 1: 100/50, 0.752
    {"WDC_WD2500JB--00REA0-20.00K20", "Unknown", "CRITICAL"},   // 7: 100/51, 0.756
    {"WDC_WD5000AAKS--00TMA0-12.01C01", "Unknown", "CRITICAL"}, // 10: 100/51
};

// Each subfolder holding a blob and a smartctl.json is one dump.
const fs::path kRealDrives = QUILLARO_REAL_DRIVES_DIR;

// Reads a fixed-width number from a table line; std::stoi skips the leading spaces and throws if
// the field holds no digits.
int Column(const std::string& line, std::size_t from, std::size_t width)
{
    return std::stoi(line.substr(from, width));
}

TEST(RealDrivesInTheWindow, EveryDumpHasAnExpectation)
{
    // Only subfolders with a blob count, so adding a dump without a kDrives entry fails this test.
    std::size_t dumps = 0;
    for (const auto& entry : fs::directory_iterator(kRealDrives))
        if (fs::exists(entry.path() / "blob"))
            ++dumps;
    EXPECT_EQ(dumps, std::size(kDrives));
}

class RealDriveWindow : public testing::TestWithParam<Expected> {};

TEST_P(RealDriveWindow, ShowsWhatSmartctlDecoded)
{
    const fs::path folder = kRealDrives / GetParam().folder;
    platform::sim::DriveSet drives;
    // The dump sits at position 1, which the window names Primary Slave.
    drives.positions[1] = platform::sim::PositionFromBlob(platform::sim::LoadBlob(folder / "blob"));
    platform::sim::SimulatedDriver driver(drives);

    std::ifstream jsonFile(folder / "smartctl.json");
    const nlohmann::json smartctl = nlohmann::json::parse(jsonFile);

    FakeWorld world;
    Form1Services services = world.Services();
    // Only disk access goes through the simulated driver; every other service stays with
    // FakeWorld.
    services.Disk = ReadersOver(driver);
    Form1 form(services);
    form.ShowDrive(1);
    const Form1State& state = form.State();

    EXPECT_EQ(state.Label12.Caption, "Primary Slave : IDE Drive");
    EXPECT_EQ(state.Label4[0].Caption, smartctl["model_name"]);
    EXPECT_EQ(state.Label4[1].Caption, smartctl["firmware_version"]);
    EXPECT_EQ(state.Label4[2].Caption, smartctl["serial_number"]);
    EXPECT_EQ(state.Label3.Caption, GetParam().maker);
    EXPECT_EQ(state.Label39.Caption, GetParam().grade);

    // Each line of the table is one attribute as smartctl read it, and one kept row.
    std::map<int, nlohmann::json> byId;
    // Keying by id matches each table line to smartctl's attribute whatever the order of the
    // lines.
    for (const auto& attribute : smartctl["ata_smart_attributes"]["table"])
        byId[attribute["id"].get<int>()] = attribute;
    std::istringstream table(state.Text1.Caption);
    std::size_t row = 0;
    for (std::string line; std::getline(table, line); ++row) {
        SCOPED_TRACE(line);
        // Lines end in "\r\n" and getline splits only at '\n', so the '\r' is dropped before
        // measuring.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // In a 56-character line, id is in columns 0–2, value in 36–38, threshold in 45–47 and
        // worst in 48–55.
        ASSERT_EQ(line.size(), 56u);
        // at() throws for an id smartctl did not decode, failing the test.
        const auto& attribute = byId.at(Column(line, 0, 3));
        EXPECT_EQ(Column(line, 36, 3), attribute["value"]);
        EXPECT_EQ(Column(line, 45, 3), attribute["thresh"]);
        EXPECT_EQ(Column(line, 48, 8), attribute["worst"]);
        // Asserted first so that indexing ShownRows stays in range.
        ASSERT_LT(row, state.ShownRows.size());
        EXPECT_EQ(state.ShownRows[row].CurrentValue, attribute["value"]);
    }
    EXPECT_EQ(row, state.RowsShown);
    // ShowDrive must leave no drive handle open.
    EXPECT_EQ(driver.OpenHandles(), 0);
}

INSTANTIATE_TEST_SUITE_P(Dumps, RealDriveWindow, testing::ValuesIn(kDrives),
                         [](const testing::TestParamInfo<Expected>& drive) {
                             std::string name = drive.param.folder;
                             // Test names may hold only letters, digits and '_', so the '-' and
                             // '.' of folder names become '_'; the unsigned char cast keeps
                             // isalnum defined for bytes above 127.
                             for (char& c : name)
                                 if (!std::isalnum(static_cast<unsigned char>(c)))
                                     c = '_';
                             return name;
                         });

} // namespace
