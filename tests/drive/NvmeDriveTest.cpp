// NVMe drives: QEMU's controller read through the simulated driver against nvme-cli's decoding
// of the same answers, the health log's fields at their edges, the rows made of them and the
// temperatures in degrees Celsius.

#include "DataFiles.h"
#include "NvmeDecoding.h"
#include "NvmeRows.h"
#include "SimulatedDriveFixture.h"
#include "Temperature.h"
#include "mSMARTCall.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <limits>

namespace {

namespace fs = std::filesystem;
using platform::sim::SimulatedPosition;
using test_support::ReadBytes;

// Checks NVMe drives from the captured identify bytes and health log bytes through ReadDrive on
// the simulated driver, and compares the report with nvme-cli's JSON for the same captures. Also
// checks the offsets DecodeNvmeHealthLog reads, the rows NvmeHealthRows builds, and the Celsius
// conversions for NVMe and ATA reports. kHeld is the largest 64-bit value. A 16-byte counter with
// any bit above the low 64 decodes to kHeld. Each fixture test installs a drive set with Use
// before calling ReadDrive, then inspects IoControls for the requests that were sent.
constexpr std::uint64_t kHeld = std::numeric_limits<std::uint64_t>::max();

// Only the NVMe flag, identify data and health log are set, and every other position field keeps
// its default. So refusals are added by the caller afterwards.
SimulatedPosition NvmeDrive(const NvmeIdentifyData& identify, const NvmeHealthLog& log)
{
    SimulatedPosition drive;
    drive.nvme = true;
    drive.nvmeIdentify = identify;
    drive.healthLog = log;
    return drive;
}

// nvme-cli writes the 128-bit counters as decimal strings.
std::uint64_t Counter(const nlohmann::json& log, const char* name)
{
    // std::stoull throws std::out_of_range for a decimal that does not fit 64 bits, so a capture
    // whose counter needs the upper half fails the test by exception.
    return std::stoull(log.at(name).get<std::string>());
}

class QemuController : public SimulatedDriveTest, public testing::WithParamInterface<const char*> {
protected:
    // Each capture folder holds the raw id-ctrl.bin and smart-log.bin along with nvme-cli's
    // nvme-id-ctrl.json and nvme-smart-log.json for the same answers.
    fs::path Folder() const { return fs::path(QUILLARO_NVME_DATA_DIR) / GetParam(); }
};

TEST_P(QemuController, DecodesAsNvmeCliDoes)
{
    const auto identify = ReadBytes<NvmeIdentifyData>(Folder() / "id-ctrl.bin");
    const auto log = ReadBytes<NvmeHealthLog>(Folder() / "smart-log.bin");
    Use(test_support::SetWith(0, NvmeDrive(identify, log)));
    const DriveReport report = ReadDrive(Driver(), 0);

    const nlohmann::json expectedIdentify =
        nlohmann::json::parse(std::ifstream(Folder() / "nvme-id-ctrl.json"));
    // The identify texts are compared untrimmed, so they must match nvme-cli's strings byte for
    // byte. An NVMe report carries no ATA attribute table.
    EXPECT_EQ(report.Kind, DriveKind::NvmeDrive);
    EXPECT_EQ(report.Model, expectedIdentify.at("mn").get<std::string>());
    EXPECT_EQ(report.SerialNumber, expectedIdentify.at("sn").get<std::string>());
    EXPECT_EQ(report.Firmware, expectedIdentify.at("fr").get<std::string>());
    EXPECT_TRUE(report.Attributes.empty());

    const nlohmann::json expected =
        nlohmann::json::parse(std::ifstream(Folder() / "nvme-smart-log.json"));
    ASSERT_TRUE(report.Health);
    const NvmeHealth& health = *report.Health;
    EXPECT_EQ(health.CriticalWarning, expected.at("critical_warning"));
    // The composite temperature is kept in kelvin. Only DriveTemperature converts it, by
    // subtracting 273 as the last check shows.
    EXPECT_EQ(health.CompositeTemperatureKelvin, expected.at("temperature"));
    EXPECT_EQ(health.AvailableSpare, expected.at("avail_spare"));
    EXPECT_EQ(health.AvailableSpareThreshold, expected.at("spare_thresh"));
    EXPECT_EQ(health.PercentageUsed, expected.at("percent_used"));
    EXPECT_EQ(health.DataUnitsRead, Counter(expected, "data_units_read"));
    EXPECT_EQ(health.DataUnitsWritten, Counter(expected, "data_units_written"));
    EXPECT_EQ(health.PowerCycles, Counter(expected, "power_cycles"));
    EXPECT_EQ(health.PowerOnHours, Counter(expected, "power_on_hours"));
    EXPECT_EQ(health.UnsafeShutdowns, Counter(expected, "unsafe_shutdowns"));
    EXPECT_EQ(health.MediaErrors, Counter(expected, "media_errors"));
    EXPECT_EQ(health.ErrorLogEntries, Counter(expected, "num_err_log_entries"));
    EXPECT_EQ(DriveTemperature(report), expected.at("temperature").get<int>() - 273);

    // Decoding needs no driver, and the read never sent an ATA command to the drive.
    EXPECT_EQ(DecodeNvmeHealthLog(log), health);
    // Every request, whatever its order or count, must be one of the two codes. A stray code is
    // printed in hex.
    for (const auto& request : IoControls())
        EXPECT_TRUE(request.controlCode == SMART_GET_VERSION ||
                    request.controlCode == IOCTL_STORAGE_QUERY_PROPERTY)
            << std::hex << request.controlCode;
}

INSTANTIATE_TEST_SUITE_P(Captures, QemuController,
                         testing::Values("qemu-7.2-plain", "qemu-7.2-warning-property",
                                         "qemu-7.2-temperature-threshold"));

// --- The read -------------------------------------------------------------------------------

using NvmeReadTest = SimulatedDriveTest;

// Keeps the control codes in the order they were sent, so tests can compare the whole sequence at
// once.
std::vector<DWORD> Codes(const std::vector<platform::sim::DriverRequest>& requests)
{
    std::vector<DWORD> codes;
    for (const auto& request : requests)
        codes.push_back(request.controlCode);
    return codes;
}

TEST_F(NvmeReadTest, AnNvmeDriveIsNeverSentAnAtaCommand)
{
    NvmeIdentifyData identify{};
    // Bytes 24 to 63 hold the 40-character model. Because every pair is "MM", the pair swap leaves
    // it unchanged.
    std::fill_n(identify.begin() + 24, 40, std::uint8_t{'M'});
    SimulatedPosition drive = NvmeDrive(identify, {});
    // A refused health log still yields a report with kind and model. Only Health is empty. The
    // two property queries are identify and then the health log.
    drive.healthLogRefused = true;
    Use(test_support::SetWith(0, drive));
    const DriveReport report = ReadDrive(Driver(), 0);
    EXPECT_EQ(report.Kind, DriveKind::NvmeDrive);
    EXPECT_EQ(report.Model, std::string(40, 'M'));
    EXPECT_EQ(report.Health, std::nullopt);
    EXPECT_EQ(Codes(IoControls()),
              (std::vector<DWORD>{SMART_GET_VERSION, IOCTL_STORAGE_QUERY_PROPERTY,
                                  IOCTL_STORAGE_QUERY_PROPERTY}));

    // Without identify data it is no drive, and still gets no ATA command.
    drive.nvmeIdentifyRefused = true;
    // With identify refused the read stops after the first property query and returns an empty
    // report, so the health log is never asked for.
    Use(test_support::SetWith(0, drive));
    EXPECT_EQ(ReadDrive(Driver(), 0), DriveReport{});
    EXPECT_EQ(Codes(IoControls()),
              (std::vector<DWORD>{SMART_GET_VERSION, IOCTL_STORAGE_QUERY_PROPERTY}));
}

TEST_F(NvmeReadTest, AnAtaDriveIsNeverAskedTheNvmeQuery)
{
    // An ATA drive with default identify fields and empty tables in slot 0 reads as an IDE drive.
    Use(test_support::SetWith(0, test_support::Drive(test_support::IdentifySector({}), {}, {})));
    EXPECT_EQ(ReadDrive(Driver(), 0).Kind, DriveKind::IdeDrive);
    for (const DWORD code : Codes(IoControls()))
        EXPECT_NE(code, IOCTL_STORAGE_QUERY_PROPERTY);
}

// --- The health log's fields ------------------------------------------------------------

NvmeHealthLog LogWith(std::size_t offset, std::vector<std::uint8_t> bytes)
{
    // Starts from an all-zero log, so any field the bytes don't reach decodes as zero. The offset
    // plus the byte count must stay within the log's size.
    NvmeHealthLog log{};
    std::copy(bytes.begin(), bytes.end(), log.begin() + static_cast<std::ptrdiff_t>(offset));
    return log;
}

struct CounterCase {
    const char* name;
    std::vector<std::uint8_t> bytes; // at the media-errors counter, offset 160
    std::uint64_t expected;
};

class CounterTest : public testing::TestWithParam<CounterCase> {};

TEST_P(CounterTest, ReadsLittleEndianAndHoldsWiderValues)
{
    EXPECT_EQ(DecodeNvmeHealthLog(LogWith(160, GetParam().bytes)).MediaErrors, GetParam().expected);
}

// LowBytesFirst puts byte 0 lowest: 01..08 gives 0x0807060504030201. A 1 in the ninth byte means
// 2^64, so the value is held at kHeld. EndsAtItsWidth puts 0xFF in byte 16, which is offset 176
// and belongs to the error-log counter, so media errors stay 7.
INSTANTIATE_TEST_SUITE_P(
    Widths, CounterTest,
    testing::Values(
        CounterCase{"LowBytesFirst", {1, 2, 3, 4, 5, 6, 7, 8}, 0x0807'0605'0403'0201},
        CounterCase{"Largest64Bit", {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF}, kHeld},
        CounterCase{"Bit64IsHeld", {0, 0, 0, 0, 0, 0, 0, 0, 1}, kHeld},
        CounterCase{"TopByteIsHeld", {5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x80}, kHeld},
        // The next counter's bytes are not this one's.
        CounterCase{"EndsAtItsWidth", {7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF}, 7}),
    [](const auto& test) { return test.param.name; });

// Byte 0 is the warning. Bytes 1 and 2 are a little-endian kelvin value, 0x013C = 316. Bytes 3 to
// 5 are spare, threshold and percentage used, and 120 is kept above 100. Each counter gets a
// distinct small value at its own offset, so a counter read from the wrong offset shows up.
TEST(NvmeHealthLogTest, ReadsEachFieldAtItsOffset)
{
    NvmeHealthLog log{};
    log[0] = 0x05;                // critical warning
    log[1] = 0x3C, log[2] = 0x01; // 316 K
    log[3] = 9, log[4] = 10, log[5] = 120;
    // Offsets in order: data units read, data units written, power cycles, power-on hours, unsafe
    // shutdowns, media errors, error-log entries.
    const std::pair<std::size_t, std::uint8_t> counters[] = {{32, 1},  {48, 2},  {112, 3}, {128, 4},
                                                             {144, 5}, {160, 6}, {176, 7}};
    for (const auto& [offset, value] : counters)
        log[offset] = value;
    NvmeHealth expected;
    expected.CriticalWarning = 5;
    expected.CompositeTemperatureKelvin = 316;
    expected.AvailableSpare = 9;
    expected.AvailableSpareThreshold = 10;
    expected.PercentageUsed = 120;
    expected.DataUnitsRead = 1;
    expected.DataUnitsWritten = 2;
    expected.PowerCycles = 3;
    expected.PowerOnHours = 4;
    expected.UnsafeShutdowns = 5;
    expected.MediaErrors = 6;
    expected.ErrorLogEntries = 7;
    EXPECT_EQ(DecodeNvmeHealthLog(log), expected);
}

// --- Rows ---------------------------------------------------------------------------------

NvmeRow RowNamed(const std::vector<NvmeRow>& rows, std::string_view name)
{
    // The first row with the name wins. A missing row records a non-fatal failure and returns a
    // default row, so the calling test goes on.
    for (const NvmeRow& row : rows)
        if (row.Name == name)
            return row;
    ADD_FAILURE() << "no row " << name;
    return {};
}

struct LifeCase {
    std::uint8_t percentageUsed;
    std::uint64_t lifeLeft;
};

class LifeLeftTest : public testing::TestWithParam<LifeCase> {};

// Life left is 100 minus percentage used, never below zero: 37 gives 63, while 101 and 255 both
// give 0.
TEST_P(LifeLeftTest, IsWhatIsLeftOfTheRatedEndurance)
{
    NvmeHealth health;
    health.PercentageUsed = GetParam().percentageUsed;
    EXPECT_EQ(RowNamed(NvmeHealthRows(health), "LIFE LEFT").Current, GetParam().lifeLeft);
}

INSTANTIATE_TEST_SUITE_P(Used, LifeLeftTest,
                         testing::Values(LifeCase{0, 100}, LifeCase{37, 63}, LifeCase{100, 0},
                                         LifeCase{101, 0}, LifeCase{255, 0}));

// Each line is 56 characters wide. The three-character number column right-aligns the row's
// number, such as 48 for data units written. The temperature row shows 323 K as 50, and the spare
// row shows its threshold of 10 in the second column.
TEST(NvmeRowsTest, ShowTheLogAsTheTableReadsIt)
{
    NvmeHealth health;
    health.CompositeTemperatureKelvin = 323;
    health.AvailableSpare = 100;
    health.AvailableSpareThreshold = 10;
    health.DataUnitsWritten = kHeld;
    std::vector<std::string> lines;
    for (const NvmeRow& row : NvmeHealthRows(health))
        lines.push_back(FormatNvmeRowLine(row));
    ASSERT_EQ(lines.size(), 11u);
    EXPECT_EQ(lines[0], "  0 CRITICAL WARNING                  0                 ");
    EXPECT_EQ(lines[1], "  1 COMPOSITE TEMPERATURE            50                 ");
    EXPECT_EQ(lines[2], "  3 AVAILABLE SPARE                 100       10        ");
    // A figure wider than its column takes the end of the name's.
    EXPECT_EQ(lines[10], " 48 DATA UNITS WRI 18446744073709551615                 ");
    for (const std::string& line : lines)
        EXPECT_EQ(line.size(), 56u) << line;
}

TEST(NvmeRowsTest, ASensorWithoutReadingLeavesTheTemperatureBlank)
{
    // A default health has 0 K, which gives no Celsius reading. The row's current value is then
    // empty and the line is padded with blanks to full width.
    const NvmeRow row = RowNamed(NvmeHealthRows(NvmeHealth{}), "COMPOSITE TEMPERATURE");
    EXPECT_EQ(row.Current, std::nullopt);
    EXPECT_EQ(FormatNvmeRowLine(row), "  1 COMPOSITE TEMPERATURE                               ");
}

// --- Temperatures -------------------------------------------------------------------------

TEST(CelsiusFromKelvinTest, ZeroAndReadingsBelowFreezingAreNoReading)
{
    // Readings below 273 K give no value. There is no upper limit, so 0xFFFF K still converts.
    EXPECT_EQ(CelsiusFromKelvin(0), std::nullopt);
    EXPECT_EQ(CelsiusFromKelvin(272), std::nullopt);
    EXPECT_EQ(CelsiusFromKelvin(273), 0);
    EXPECT_EQ(CelsiusFromKelvin(323), 50);
    EXPECT_EQ(CelsiusFromKelvin(0xFFFF), 65535 - 273);
}

struct AtaTemperatureCase {
    const char* name;
    std::vector<SmartAttribute> attributes;
    std::optional<std::int32_t> celsius;
};

class AtaTemperatureTest : public testing::TestWithParam<AtaTemperatureCase> {};

TEST_P(AtaTemperatureTest, ComesFromTheRawValue)
{
    // Only the ATA attribute path is used here, with kind IDE and the case's attributes.
    DriveReport report;
    report.Kind = DriveKind::IdeDrive;
    report.Attributes = GetParam().attributes;
    EXPECT_EQ(DriveTemperature(report), GetParam().celsius);
}

SmartAttribute Attribute(std::uint8_t id, std::uint64_t raw)
{
    // Current and worst are 100, threshold 0 and the name empty. Only the id and raw value matter
    // to the temperature.
    return {id, "", 100, 0, 100, 0, raw};
}

INSTANTIATE_TEST_SUITE_P(
    Attributes, AtaTemperatureTest,
    testing::Values(
        // Drives keep minimum and maximum in the higher raw bytes.
        AtaTemperatureCase{"Attribute194", {Attribute(194, 0x0032'0014'0024)}, 36},
        AtaTemperatureCase{
            "Attribute194BeforeAirflow", {Attribute(190, 40), Attribute(194, 35)}, 35},
        AtaTemperatureCase{"AirflowWhen194IsAbsent", {Attribute(9, 30), Attribute(190, 41)}, 41},
        AtaTemperatureCase{"AirflowWhen194ReadsZero", {Attribute(194, 0), Attribute(190, 41)}, 41},
        AtaTemperatureCase{"NoSensorAttribute", {Attribute(9, 30)}, std::nullopt},
        AtaTemperatureCase{"SensorReadsZero", {Attribute(194, 0x0100)}, std::nullopt}),
    [](const auto& test) { return test.param.name; });

} // namespace
