/*
 * Checks how drive-set text becomes a DriveSet: Parse feeds a string through ParseDriveSet under
 * the fixed name "test.driveset", and LoadDriveSet and LoadBlob read real files. The tests cover
 * switches, hex sector data with offsets and continuation lines, and blobs that are loaded and
 * then patched. They also check the shipped sets, the exact error text for each kind of mistake,
 * and the refusal of devices, folders and FIFOs. A relative blob path is resolved against the
 * folder passed with the text, so each test picks the folder its blob names refer to.
 */
#include "ScratchFolder.h"
#include "sim/DriveSet.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#ifndef _WIN32
#include "HangGuard.h"
#include <sys/stat.h>
#endif

namespace {

namespace fs = std::filesystem;
using platform::sim::DriveSet;
using platform::sim::LoadError;

// The default folder "." resolves relative blob paths against the working directory; the fixed
// name "test.driveset" is the prefix every LoadError message in BadDriveSetTest is matched
// against.
DriveSet Parse(const std::string& text, const fs::path& folder = ".")
{
    std::istringstream stream(text);
    return platform::sim::ParseDriveSet(stream, "test.driveset", folder);
}

TEST(DriveSetFileTest, ReadsPlatformSwitchesAndHexSectors)
{
    // Exercises '#' comments, a lower-case heading, every switch, hex continuing on indented lines
    // and "@ offset" patches; for example "values = ff" fills byte 0, then "values @ 2 = 09 0F00
    // 62" plus the continued "61" writes bytes 2 to 6, so byte 1 stays zero, and "0F00" yields two
    // bytes.
    const DriveSet set = Parse(R"(# a comment
platform = 9x

[secondary slave]     # any case
present
atapi
cannot-open
version-query-fails
enable-refused
identify-refused
values-refused
thresholds-refused
smart-failing
smart-status-refused
standby
idle
power-mode-refused
self-test-log-refused
nvme-self-test-log-refused
self-test-start-refused
identify = 01 02
  0304               # goes on over lines of hex bytes
values = ff
values @ 2 = 09 0F00 62
   61
thresholds @ 511 = AB
self-test-log @ 508 = 15
nvme-self-test-log @ 562 = 02 3c
)");
    EXPECT_EQ(set.platformId, static_cast<DWORD>(VER_PLATFORM_WIN32_WINDOWS));
    // Positions run Primary Master, Primary Slave, Secondary Master, Secondary Slave, so
    // [secondary slave] lands at index 3 and an untouched position equals a default
    // SimulatedPosition.
    EXPECT_EQ(set.positions[0], platform::sim::SimulatedPosition{});
    const auto& drive = set.positions[3];
    EXPECT_TRUE(drive.present && drive.atapi && drive.cannotOpen && drive.versionQueryFails &&
                drive.enableRefused && drive.identifyRefused && drive.valuesRefused &&
                drive.thresholdsRefused);
    EXPECT_TRUE(drive.smartFailing && drive.smartStatusRefused && drive.standby && drive.idle &&
                drive.powerModeRefused);
    EXPECT_TRUE(drive.selfTestLogRefused && drive.nvmeSelfTestLogRefused &&
                drive.selfTestStartRefused);
    EXPECT_EQ(drive.selfTestLog[508], 0x15);
    EXPECT_EQ(drive.nvmeSelfTestLog[562], 0x02);
    EXPECT_EQ(drive.nvmeSelfTestLog[563], 0x3C);
    // "01 02" and the continued "0304" give bytes 1, 2, 3, 4 from the start of the sector; byte 4
    // shows the rest stays zero.
    EXPECT_EQ((std::vector<std::uint8_t>(drive.identify.begin(), drive.identify.begin() + 5)),
              (std::vector<std::uint8_t>{1, 2, 3, 4, 0}));
    EXPECT_EQ((std::vector<std::uint8_t>(drive.values.begin(), drive.values.begin() + 7)),
              (std::vector<std::uint8_t>{0xFF, 0, 0x09, 0x0F, 0x00, 0x62, 0x61}));
    // Offset 511 is the last byte of the 512-byte sector, so a single byte there is allowed, and
    // the byte before it stays untouched at zero.
    EXPECT_EQ(drive.thresholds[511], 0xAB);
    EXPECT_EQ(drive.thresholds[510], 0);
}

// The blob path is resolved against the folder given to Parse, and the "values @ 5" line, coming
// after the blob, overrides just byte 5 while byte 6 keeps the blob's value.
TEST(DriveSetFileTest, BlobPathsAreRelativeToTheFileAndPatchesApplyAfterwards)
{
    const DriveSet set = Parse(R"(
[Primary Slave]
present
blob = ST9100821AS--3.CME/blob
values @ 5 = 01
)",
                               QUILLARO_REAL_DRIVES_DIR);
    // The same blob is loaded directly, so the expected bytes come from the file and not from
    // constants in the test.
    const auto blob =
        platform::sim::LoadBlob(fs::path(QUILLARO_REAL_DRIVES_DIR) / "ST9100821AS--3.CME/blob");
    const auto& drive = set.positions[1];
    EXPECT_TRUE(drive.present);
    EXPECT_EQ(drive.identify, blob.identify);
    // Thresholds and values are optional in a blob and are dereferenced here because this blob
    // holds both.
    EXPECT_EQ(drive.thresholds, *blob.thresholds);
    EXPECT_EQ(drive.values[5], 1);
    EXPECT_EQ(drive.values[6], (*blob.values)[6]);
}

TEST(DriveSetFileTest, ABlobWithoutSomeSectionsMakesThoseRequestsRefused)
{
    const fs::path dir = fs::temp_directory_path() / "quillaro-driveset-test";
    fs::create_directories(dir);
    {
        // The header and 512 bytes form a blob that, as its name says, carries identify data only;
        // the scoped block closes the stream so the bytes are on disk before Parse reads them.
        std::ofstream blob(dir / "identify-only.blob", std::ios::binary);
        const std::string header = std::string("IDFY") + '\0' + '\0' + '\x02' + '\0';
        blob << header << std::string(512, 'x');
    }
    const DriveSet set = Parse("[Primary Master]\nblob = identify-only.blob\n", dir);
    EXPECT_TRUE(set.positions[0].valuesRefused);
    EXPECT_TRUE(set.positions[0].thresholdsRefused);
    EXPECT_FALSE(set.positions[0].present); // presence stays a separate, explicit switch
    fs::remove_all(dir);
}

// The shipped real-drives set declares the NT platform, fills all four positions, and has an ATAPI
// drive at Secondary Master.
TEST(DriveSetFileTest, TheShippedRealDrivesSetLoads)
{
    const DriveSet set = platform::sim::LoadDriveSet(QUILLARO_REAL_DRIVES_SET);
    EXPECT_EQ(set.platformId, static_cast<DWORD>(VER_PLATFORM_WIN32_NT));
    for (const auto& drive : set.positions)
        EXPECT_TRUE(drive.present);
    EXPECT_TRUE(set.positions[2].atapi);
}

TEST(DriveSetFileTest, TheShippedNvmeSetLoadsQemusAnswers)
{
    // An NVMe drive is marked by its own switch and leaves present false; the 14 bytes from offset
    // 24 of its identify data are compared with a model name.
    const DriveSet set = platform::sim::LoadDriveSet(QUILLARO_NVME_SET);
    const auto& qemu = set.positions[0];
    EXPECT_TRUE(qemu.nvme);
    EXPECT_FALSE(qemu.present);
    EXPECT_EQ(std::string(qemu.nvmeIdentify.begin() + 24, qemu.nvmeIdentify.begin() + 38),
              "QEMU NVMe Ctrl");
    // The temperature is two little-endian bytes: 323 is 0x0143, so byte 1 holds 0x43 and byte 2
    // holds 0x01.
    EXPECT_EQ(qemu.healthLog[1] | qemu.healthLog[2] << 8, 323); // kelvin
    EXPECT_EQ(set.positions[2].healthLog[0], 4);                // the critical-warning property
    EXPECT_TRUE(set.positions[3].present);
}

// The name becomes the test's suffix, text is the whole drive-set content, and message is the
// expected error with its line number.
struct BadFile {
    std::string name;
    std::string text;
    std::string message; // after "test.driveset:"
};

// gtest prints the parameter through this, so a failure shows the short case name instead of text
// that may hold binary bytes.
void PrintTo(const BadFile& file, std::ostream* out)
{
    *out << file.name;
}

class BadDriveSetTest : public testing::TestWithParam<BadFile> {};

// Every bad text must throw LoadError, and its what() must be the file name, a colon, the line
// number and the message; an exception of any other type escapes the catch and fails the test.
TEST_P(BadDriveSetTest, NamesTheFileAndLine)
{
    try {
        // The real-drives folder is passed so that the blob and data-file cases resolve
        // "nowhere/blob" and "README.md" against it.
        Parse(GetParam().text, QUILLARO_REAL_DRIVES_DIR);
        FAIL() << "accepted";
    } catch (const LoadError& error) {
        EXPECT_EQ(std::string(error.what()), "test.driveset:" + GetParam().message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Mistakes, BadDriveSetTest,
    testing::Values(
        BadFile{"UnknownSetting", "[Primary Master]\n\npresnt\n", "3: unknown setting 'presnt'"},
        BadFile{"UnknownPosition", "[Tertiary Master]\n",
                "1: unknown position 'Tertiary Master'; use Primary Master, Primary Slave, "
                "Secondary Master or Secondary Slave"},
        BadFile{"UnclosedHeading", "[Primary Master\n",
                "1: a position heading must end with ']', as in [Primary Master]"},
        BadFile{"PositionTwice", "[Primary Master]\n[primary master]\n",
                "2: position [Primary Master] appears twice"},
        BadFile{"SwitchOutsidePosition", "present\n",
                "1: 'present' belongs under a position heading such as [Primary Master]"},
        BadFile{"SwitchWithValue", "[Primary Master]\natapi = yes\n",
                "2: 'atapi' is a switch and takes no value; write it alone on its line"},
        BadFile{"SettingWithoutValue", "[Primary Master]\nblob\n",
                "2: 'blob' needs a value: blob = ..."},
        BadFile{"BadPlatform", "platform = xp\n", "1: platform must be nt or 9x, not 'xp'"},
        BadFile{"PlatformLate", "[Primary Master]\nplatform = nt\n",
                "2: 'platform' belongs before the first position heading"},
        BadFile{"OddHex", "[Primary Master]\nvalues = 0a1\n",
                "2: '0a1' is not hex bytes (two hex digits per byte)"},
        BadFile{"NotHex", "[Primary Master]\nvalues = 0x12\n",
                "2: '0x12' is not hex bytes (two hex digits per byte)"},
        BadFile{"TooManyBytes", "[Primary Master]\nthresholds @ 510 = 01 02\n 03\n",
                "2: more bytes than fit in the 512-byte sector"},
        BadFile{"OffsetOutside", "[Primary Master]\nvalues @ 512 = 01\n",
                "2: byte offset 512 lies outside the 512-byte sector"},
        BadFile{"OffsetNotANumber", "[Primary Master]\nvalues @ -1 = 01\n",
                "2: the byte offset after '@' must be a decimal number from 0 to 511, not '-1'"},
        BadFile{"MissingBlob", "[Primary Master]\nblob = nowhere/blob\n",
                "2: " + (fs::path(QUILLARO_REAL_DRIVES_DIR) / "nowhere/blob").string() +
                    ": cannot be opened for reading"},
        BadFile{"BlobIsNotABlob", "[Primary Master]\nblob = README.md\n",
                "2: " + (fs::path(QUILLARO_REAL_DRIVES_DIR) / "README.md").string() +
                    ": not a usable drive blob: is 4096 bytes or more; a drive blob is smaller"},
        BadFile{"NvmeOffsetOutside", "[Primary Master]\nnvme-identify @ 4096 = 01\n",
                "2: byte offset 4096 lies outside the 4096-byte identify data"},
        BadFile{"HealthLogOverflows", "[Primary Master]\nhealth-log @ 511 = 01 02\n",
                "2: more bytes than fit in the 512-byte health log"},
        BadFile{"DataFileOfTheWrongSize", "[Primary Master]\nhealth-log-file = README.md\n",
                "2: " + (fs::path(QUILLARO_REAL_DRIVES_DIR) / "README.md").string() +
                    ": is longer than the 512-byte health log"},
        BadFile{"SelfTestLogOverflows", "[Primary Master]\nnvme-self-test-log @ 563 = 01 02\n",
                "2: more bytes than fit in the 564-byte self-test log"},
        BadFile{"BinaryJunk", std::string("[Primary Master]\n\x01\x02\xff\n", 20),
                "2: unknown setting '" + std::string(3, '?') + "'"}),
    [](const auto& test) { return test.param.name; });

TEST(DriveSetFileTest, MissingFileFolderOrDeviceIsNamed)
{
    // Only the exception type is checked for a missing file, since its message is not pinned here.
    EXPECT_THROW(platform::sim::LoadDriveSet("/nonexistent/x.driveset"), LoadError);
    // An endless device must be refused, not read until memory runs out (Wine shows Linux's
    // devices to Windows programs as the devices they are).
    try {
        // /dev/zero exists but never ends, so it is refused for not being a regular file rather
        // than being read.
        platform::sim::LoadDriveSet("/dev/zero");
        FAIL() << "accepted a device";
    } catch (const LoadError& error) {
        EXPECT_STREQ(error.what(), "/dev/zero: is not a regular file");
    }
    try {
        platform::sim::LoadDriveSet(fs::temp_directory_path());
        FAIL() << "accepted a folder";
    } catch (const LoadError& error) {
        // Only the "is a folder" part is matched, because the temporary folder's path differs
        // between machines.
        EXPECT_NE(std::string(error.what()).find("is a folder"), std::string::npos);
    }
}

#ifndef _WIN32
// Opening a FIFO for reading waits for a writer that never comes: neither the drive-set file
// nor a blob it names may be one.
TEST(DriveSetFileTest, FifosAreRefusedWithoutWaiting)
{
    const testsupport::ScratchFolder scratch;
    const fs::path fifo = scratch.path() / "fifo";
    // A named pipe in the scratch folder; opening it for reading would wait for a writer, which is
    // why LoadDriveSet must refuse it before opening.
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const fs::path set = scratch.path() / "fifo-blob.driveset";
    // This set names the FIFO as a blob, so the same refusal is also checked one level down,
    // inside blob loading.
    std::ofstream(set) << "[Primary Master]\nblob = fifo\n";

    const testsupport::HangGuard guard;
    const std::pair<fs::path, std::string> cases[] = {
        {fifo, fifo.string() + ": is not a regular file"},
        {set, set.string() + ":2: " + fifo.string() + ": is not a regular file"},
    };
    for (const auto& [file, message] : cases) {
        try {
            platform::sim::LoadDriveSet(file);
            ADD_FAILURE() << "accepted " << file;
        } catch (const LoadError& error) {
            EXPECT_EQ(error.what(), message);
        }
    }
}
#endif

} // namespace
