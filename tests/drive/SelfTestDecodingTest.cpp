// A drive's self-test records decoded: the hand-made ATA logs against smartctl's reading of the
// same sectors, and the NVMe log and identify fields against their layout worked out by hand
// (tests/data/self-tests). Every recorded drive's progress and capability are checked against
// skdump's with the other readings of those drives (RealDrivesTest).

#include "SelfTestDecoding.h"
#include "DataFiles.h"
#include "SelfTestText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::ReadBytes;

fs::path SelfTestData(const std::string& name)
{
    return fs::path(QUILLARO_SELF_TEST_DATA_DIR) / name;
}

std::string TextOf(const fs::path& path)
{
    std::ifstream file(path);
    return {std::istreambuf_iterator<char>(file), {}};
}

// One entry as `smartctl -l selftest` prints it:
// "# 1  Extended offline    Completed: read failure       40%      1010         1234567".
struct SmartctlEntry {
    std::string description;
    std::string status;
    int remaining = 0;
    std::uint64_t hours = 0;
    std::string lba; // "-" for none
};

std::vector<SmartctlEntry> SmartctlLog(const fs::path& path)
{
    static const std::regex entry(
        R"(^#\s*\d+\s+(\S+(?: \S+)?)\s\s+(.+?)\s+(\d+)%\s+(\d+)\s+(\S+)\s*$)");
    std::vector<SmartctlEntry> entries;
    std::ifstream file(path);
    std::smatch match;
    for (std::string line; std::getline(file, line);)
        if (std::regex_match(line, match, entry))
            entries.push_back(
                {match[1], match[2], std::stoi(match[3]), std::stoull(match[4]), match[5]});
    return entries;
}

// smartctl's words for a test and its outcome, as the shapes have them.
struct TestWords {
    SelfTestType type;
    bool captive;
};
const std::map<std::string, TestWords> kSmartctlTests{
    {"Offline", {SelfTestType::Offline, false}},
    {"Short offline", {SelfTestType::Short, false}},
    {"Extended offline", {SelfTestType::Extended, false}},
    {"Conveyance offline", {SelfTestType::Conveyance, false}},
    {"Short captive", {SelfTestType::Short, true}},
};
const std::map<std::string, std::pair<SelfTestResult, int>> kSmartctlStatuses{
    {"Completed without error", {SelfTestResult::Passed, 0}},
    {"Aborted by host", {SelfTestResult::AbortedByHost, 1}},
    {"Interrupted (host reset)", {SelfTestResult::Interrupted, 2}},
    {"Fatal or unknown error", {SelfTestResult::Failed, 3}},
    {"Completed: electrical failure", {SelfTestResult::Failed, 5}},
    {"Completed: read failure", {SelfTestResult::Failed, 7}},
    {"Unknown status (0x9)", {SelfTestResult::Unknown, 9}},
    {"Self-test routine in progress", {SelfTestResult::InProgress, 15}},
};

// Each log's entries newest first, as smartctl walks the circle (tests/data/self-tests/README.md
// tells what each log holds); the count keeps a misread record from passing for an empty one.
TEST(AtaSelfTestLog, ReadsAsSmartctlShowsIt)
{
    const struct {
        const char* name;
        std::size_t entries;
    } logs[] = {
        {"ata-failed-read", 3}, {"ata-full", 21}, {"ata-wrapped", 21},     {"ata-zero-entries", 2},
        {"ata-in-progress", 2}, {"ata-empty", 0}, {"ata-failing-lbas", 5},
    };
    for (const auto& log : logs) {
        SCOPED_TRACE(log.name);
        const std::string name = log.name;
        const auto decoded = DecodeAtaSelfTestLog(ReadBytes<Sector>(SelfTestData(name + ".bin")));
        const auto expected = SmartctlLog(SelfTestData(name + ".smartctl.txt"));
        ASSERT_EQ(expected.size(), log.entries);
        ASSERT_TRUE(decoded);
        ASSERT_EQ(decoded->newestFirst.size(), expected.size());
        for (std::size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE("entry " + std::to_string(i + 1));
            const SelfTestEntry& entry = decoded->newestFirst[i];
            const TestWords test = kSmartctlTests.at(expected[i].description);
            const auto [result, status] = kSmartctlStatuses.at(expected[i].status);
            EXPECT_EQ(entry.type, test.type);
            EXPECT_EQ((entry.typeCode & 0x80) != 0, test.captive);
            EXPECT_EQ(entry.result, result);
            EXPECT_EQ(entry.statusCode, status);
            EXPECT_EQ(entry.percentRemaining, expected[i].remaining);
            EXPECT_EQ(entry.powerOnHours, expected[i].hours);
            if (expected[i].lba == "-")
                EXPECT_FALSE(entry.failingLba);
            else
                EXPECT_EQ(entry.failingLba, std::stoull(expected[i].lba));
        }
    }
    EXPECT_NE(TextOf(SelfTestData("ata-empty.smartctl.txt")).find("No self-tests have been logged"),
              std::string::npos);
}

// smartctl warns of the checksum and prints the log anyway; a log that fails its checksum is
// not trusted here, nor one whose index of the newest entry points past entry 21.
TEST(AtaSelfTestLog, DamagedLogIsNotTrusted)
{
    EXPECT_NE(TextOf(SelfTestData("ata-bad-checksum.smartctl.txt")).find("invalid SMART checksum"),
              std::string::npos);
    EXPECT_FALSE(DecodeAtaSelfTestLog(ReadBytes<Sector>(SelfTestData("ata-bad-checksum.bin"))));

    Sector log = ReadBytes<Sector>(SelfTestData("ata-failed-read.bin"));
    const auto withNewest = [&log](BYTE index) {
        Sector changed = log;
        changed[511] = static_cast<BYTE>(changed[511] + changed[508] - index); // checksum kept
        changed[508] = index;
        return DecodeAtaSelfTestLog(changed);
    };
    EXPECT_FALSE(withNewest(22));
    EXPECT_FALSE(withNewest(0xFF));
    // Index 0 says the log is empty, whatever its entries hold.
    EXPECT_EQ(withNewest(0), SelfTestLog{});
    // Index 1 walks 1, 21 ... 2: entry 1 (990 hours), then the zero entries are skipped, then 3, 2.
    const auto fromFirst = withNewest(1);
    ASSERT_TRUE(fromFirst);
    ASSERT_EQ(fromFirst->newestFirst.size(), 3u);
    EXPECT_EQ(fromFirst->newestFirst[0].powerOnHours, 990u);
    EXPECT_EQ(fromFirst->newestFirst[1].powerOnHours, 1010u);
    EXPECT_EQ(fromFirst->newestFirst[2].powerOnHours, 1000u);
}

// Error logging (byte 370 bit 0) says the log is there; an extended test longer than 254
// minutes puts FFh at byte 373 and its minutes in the word at 375.
TEST(AtaSelfTestCapability, ReadsTheLogBitAndTheLongPollingWord)
{
    Sector values{};
    values[367] = 0x10;
    values[370] = 0x01;
    values[373] = 0xFF;
    values[375] = 0x2C; // 012Ch = 300
    values[376] = 0x01;
    const SelfTestCapability capability = AtaSelfTestCapability(values);
    EXPECT_TRUE(capability.selfTests);
    EXPECT_FALSE(capability.conveyance);
    EXPECT_TRUE(capability.log);
    EXPECT_EQ(capability.extendedMinutes, 300u);

    values[370] = 0xFE; // every bit but error logging
    EXPECT_FALSE(AtaSelfTestCapability(values).log);
}

SelfTestEntry NvmeEntry(SelfTestType type, std::uint8_t code, SelfTestResult result,
                        std::uint8_t status, std::uint64_t hours)
{
    SelfTestEntry entry;
    entry.type = type;
    entry.typeCode = code;
    entry.result = result;
    entry.statusCode = status;
    entry.powerOnHours = hours;
    return entry;
}

// The logs as tests/data/self-tests/README.md lays them out, byte by byte.
TEST(NvmeSelfTestLog, ReadsResultsNewestFirstAndHonoursTheValidFlags)
{
    const auto failed = ReadBytes<NvmeSelfTestLog>(SelfTestData("nvme-failed-segment.bin"));
    SelfTestEntry segmentFailure =
        NvmeEntry(SelfTestType::Extended, 2, SelfTestResult::Failed, 7, 5000);
    segmentFailure.failingLba = 0x100000005;
    segmentFailure.failedSegment = 3;
    const SelfTestLog expected{{
        segmentFailure,
        // The LBA field holds DEADBEEFh, but only the NSID is flagged valid.
        NvmeEntry(SelfTestType::Short, 1, SelfTestResult::Failed, 5, 4990),
        NvmeEntry(SelfTestType::Short, 1, SelfTestResult::Passed, 0, 4980),
        NvmeEntry(SelfTestType::Extended, 2, SelfTestResult::AbortedByHost, 1, 4970),
        NvmeEntry(SelfTestType::Short, 1, SelfTestResult::Interrupted, 2, 4960),
    }};
    EXPECT_EQ(DecodeNvmeSelfTestLog(failed), expected);
    EXPECT_EQ(NvmeSelfTestProgress(failed), SelfTestProgress{});

    const auto running = ReadBytes<NvmeSelfTestLog>(SelfTestData("nvme-in-progress.bin"));
    EXPECT_EQ(NvmeSelfTestProgress(running), (SelfTestProgress{true, 40, SelfTestType::Extended}));
    EXPECT_EQ(DecodeNvmeSelfTestLog(running),
              SelfTestLog{{NvmeEntry(SelfTestType::Short, 1, SelfTestResult::Passed, 0, 12)}});

    const auto zero = ReadBytes<NvmeSelfTestLog>(SelfTestData("nvme-zero.bin"));
    EXPECT_EQ(DecodeNvmeSelfTestLog(zero), SelfTestLog{});
    EXPECT_EQ(NvmeSelfTestProgress(zero), SelfTestProgress{});
}

// Every result code in the one log: 1, 3, 4, 8 and 9 are aborts (a command, namespace removal,
// a format, unknown, a sanitize), 2 a controller reset, 5 to 7 failures, Ah to Eh reserved, Fh
// an unused entry.
TEST(NvmeSelfTestLog, ReadsEveryResultCode)
{
    NvmeSelfTestLog log{};
    for (std::size_t code = 0; code < 16; ++code)
        log[4 + code * 28] = static_cast<BYTE>(0x10 | code); // short tests
    const SelfTestResult expected[] = {
        SelfTestResult::Passed,        SelfTestResult::AbortedByHost, SelfTestResult::Interrupted,
        SelfTestResult::AbortedByHost, SelfTestResult::AbortedByHost, SelfTestResult::Failed,
        SelfTestResult::Failed,        SelfTestResult::Failed,        SelfTestResult::AbortedByHost,
        SelfTestResult::AbortedByHost, SelfTestResult::Unknown,       SelfTestResult::Unknown,
        SelfTestResult::Unknown,       SelfTestResult::Unknown,       SelfTestResult::Unknown,
    };
    const SelfTestLog decoded = DecodeNvmeSelfTestLog(log);
    ASSERT_EQ(decoded.newestFirst.size(), std::size(expected));
    for (std::size_t code = 0; code < std::size(expected); ++code) {
        SCOPED_TRACE("result " + std::to_string(code));
        EXPECT_EQ(decoded.newestFirst[code].result, expected[code]);
        EXPECT_EQ(decoded.newestFirst[code].statusCode, code);
        EXPECT_EQ(decoded.newestFirst[code].type, SelfTestType::Short);
        EXPECT_EQ(decoded.newestFirst[code].failedSegment.has_value(), code == 7);
    }
}

// A completion past 100% (a controller's mistake) leaves nothing remaining, never a wrapped count.
TEST(NvmeSelfTestLog, ProgressNeverWraps)
{
    NvmeSelfTestLog log{};
    log[0] = 0x1;
    log[1] = 0x80 | 0x7F; // bit 7 reserved, 127% complete
    EXPECT_EQ(NvmeSelfTestProgress(log), (SelfTestProgress{true, 0, SelfTestType::Short}));
    log[0] = 0xE; // vendor specific
    log[1] = 25;
    EXPECT_EQ(NvmeSelfTestProgress(log), (SelfTestProgress{true, 75, SelfTestType::Other}));
}

TEST(NvmeSelfTestCapability, ReadsOacsBitFourAndEdstt)
{
    // QEMU 7.2's controller: nvme-cli reads OACS 266 (010Ah: bits 1, 3 and 8) and EDSTT 0.
    const fs::path qemu = fs::path(QUILLARO_NVME_DATA_DIR) / "qemu-7.2-plain";
    const std::string identifyJson = TextOf(qemu / "nvme-id-ctrl.json");
    ASSERT_NE(identifyJson.find("\"oacs\":266"), std::string::npos);
    EXPECT_EQ(NvmeSelfTestCapability(ReadBytes<NvmeIdentifyData>(qemu / "id-ctrl.bin")),
              SelfTestCapability{});

    NvmeIdentifyData identify{};
    identify[256] = 0xEF; // every OACS bit but 4
    identify[257] = 0xFF;
    identify[316] = 0x2C; // EDSTT 012Ch
    identify[317] = 0x01;
    EXPECT_EQ(NvmeSelfTestCapability(identify), SelfTestCapability{});
    identify[256] = 0x10;
    identify[257] = 0x00;
    EXPECT_EQ(NvmeSelfTestCapability(identify), (SelfTestCapability{true, false, true, 0, 300, 0}));
}

// The tooltip's line for a drive: the test running, else the newest logged.
TEST(SelfTestSummary, NamesTheTestRunningOrTheNewestLogged)
{
    const auto ataLog = [](const char* name) {
        return DecodeAtaSelfTestLog(ReadBytes<Sector>(SelfTestData(name)));
    };
    DriveSelfTests passed;
    passed.log = SelfTestLog{{NvmeEntry(SelfTestType::Short, 1, SelfTestResult::Passed, 0, 1234)}};
    DriveSelfTests running = passed;
    running.progress = {true, 40, std::nullopt};
    DriveSelfTests failed;
    failed.log = ataLog("ata-failed-read.bin");
    DriveSelfTests captive;
    captive.log = ataLog("ata-in-progress.bin");
    captive.log->newestFirst.erase(captive.log->newestFirst.begin());
    DriveSelfTests empty;
    empty.log = ataLog("ata-empty.bin");

    const struct {
        const char* what;
        const DriveSelfTests& tests;
        std::string expected;
    } cases[] = {
        {"passed", passed, "Last self-test: short, completed without error, at 1234 hours"},
        {"running", running, "Self-test in progress, 40% remaining"},
        {"failed", failed, "Last self-test: extended, failed at LBA 1234567, at 1010 hours"},
        {"captive", captive, "Last self-test: short captive, interrupted by a reset, at 500 hours"},
        {"empty log", empty, ""},
        {"no log", DriveSelfTests{}, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SelfTestSummary(c.tests), c.expected) << c.what;
}

} // namespace
