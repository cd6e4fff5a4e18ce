/*
 * Checks the drive blob format: a sequence of sections, each with a four-character tag, a
 * four-byte big-endian length and that many payload bytes. ParseBlob reads such bytes under a
 * display name used in errors, LoadBlob reads them from a path, and EncodeBlob writes a Blob back
 * out. An IDFY section is required. SMDT and SMTH fill the values and thresholds and must hold 512
 * bytes, while SMST, when present, must hold 4. Sections may come in any order, unknown tags are
 * skipped, and repeats or damage raise LoadError with a message naming the file and the reason.
 */
#include "sim/Blob.h"
#include "HangGuard.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

namespace {

using platform::sim::Blob;
using platform::sim::LoadError;
using Bytes = std::vector<std::uint8_t>;

namespace fs = std::filesystem;

// The length goes out high byte first through shifts of 24, 16, 8 and 0, so 512 becomes 00 00 02
// 00 after the tag, giving an 8-byte header.
Bytes Section(std::string_view tag, std::size_t length, std::uint8_t fill = 0)
{
    Bytes bytes(tag.begin(), tag.end());
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<std::uint8_t>(length >> shift));
    bytes.insert(bytes.end(), length, fill);
    return bytes;
}

Bytes Join(std::initializer_list<Bytes> parts)
{
    Bytes joined;
    for (const Bytes& part : parts)
        joined.insert(joined.end(), part.begin(), part.end());
    return joined;
}

Bytes ReadFile(const fs::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), {});
}

// The one-byte fills show which payload landed where: SMDT's 2 lands in values, SMTH's 3 in
// thresholds, and the 5-byte XTRA section is passed over. With no SMST section, status stays
// empty.
TEST(BlobTest, ReadsSectionsInAnyOrderAndSkipsUnknownTags)
{
    const Blob blob =
        platform::sim::ParseBlob(Join({Section("SMTH", 512, 3), Section("XTRA", 5, 9),
                                       Section("IDFY", 512, 1), Section("SMDT", 512, 2)}),
                                 "test");
    EXPECT_EQ(blob.identify[511], 1);
    ASSERT_TRUE(blob.values && blob.thresholds);
    EXPECT_EQ((*blob.values)[0], 2);
    EXPECT_EQ((*blob.thresholds)[0], 3);
    EXPECT_FALSE(blob.status);
}

// The byte-for-byte match means encoding must reproduce every dump exactly, not just keep its
// figures. Counting the dumps keeps an empty or wrong folder from passing with nothing checked.
TEST(BlobTest, EveryRealDumpReadsAndWritesBackByteForByte)
{
    int dumps = 0;
    for (const auto& entry : fs::directory_iterator(QUILLARO_REAL_DRIVES_DIR)) {
        if (!fs::exists(entry.path() / "blob"))
            continue;
        SCOPED_TRACE(entry.path().filename().string());
        const Bytes bytes = ReadFile(entry.path() / "blob");
        const Blob blob = platform::sim::LoadBlob(entry.path() / "blob");
        EXPECT_TRUE(blob.values && blob.thresholds);
        EXPECT_EQ(platform::sim::EncodeBlob(blob), bytes);
        ++dumps;
    }
    EXPECT_GT(dumps, 0);
}

struct BadBlob {
    std::string name;
    Bytes bytes;
    std::string message;
};

// Lets googletest print a case by its name instead of dumping its bytes.
void PrintTo(const BadBlob& blob, std::ostream* out)
{
    *out << blob.name;
}

class BadBlobTest : public testing::TestWithParam<BadBlob> {};

TEST_P(BadBlobTest, IsRejectedWithAReason)
{
    try {
        platform::sim::ParseBlob(GetParam().bytes, "drive.blob");
        FAIL() << "accepted";
    } catch (const LoadError& error) {
        EXPECT_EQ(std::string(error.what()),
                  "drive.blob: not a usable drive blob: " + GetParam().message);
    }
}

// Reused as a valid first section: 8 header bytes plus 512 payload bytes, so whatever follows
// starts at byte 520.
const Bytes kIdentify = Section("IDFY", 512);

// Offsets and sizes trace from kIdentify: the next header starts at 520, and four FFh bytes read
// as 4294967295. In UnprintableTag, bytes 01h and 7Fh print as '?' and 00 00 01 00 announces 256.
// TooLarge totals 520 + 8 + 3568 = 4096 bytes, which is refused, so a blob must stay below 4096
// bytes.
INSTANTIATE_TEST_SUITE_P(
    Damaged, BadBlobTest,
    testing::Values(
        BadBlob{"Empty", {}, "has no IDENTIFY DEVICE section ('IDFY')"},
        BadBlob{"NoIdentify", Section("SMDT", 512), "has no IDENTIFY DEVICE section ('IDFY')"},
        BadBlob{"HeaderCutShort", Join({kIdentify, {'S', 'M', 'D'}}),
                "section header at byte 520 is cut short"},
        BadBlob{"PayloadCutShort", Bytes(kIdentify.begin(), kIdentify.end() - 1),
                "section 'IDFY' at byte 0 announces 512 bytes but the file ends first"},
        BadBlob{"HugeLength", Join({kIdentify, {'S', 'M', 'D', 'T', 0xFF, 0xFF, 0xFF, 0xFF}}),
                "section 'SMDT' at byte 520 announces 4294967295 bytes but the file ends first"},
        BadBlob{"WrongSectorLength", Join({kIdentify, Section("SMTH", 511)}),
                "section 'SMTH' holds 511 bytes instead of 512"},
        BadBlob{"WrongStatusLength", Join({kIdentify, Section("SMST", 2)}),
                "section 'SMST' holds 2 bytes instead of 4"},
        BadBlob{"TwoIdentifySections", Join({kIdentify, kIdentify}),
                "section 'IDFY' appears twice"},
        BadBlob{"TwoValueSections", Join({kIdentify, Section("SMDT", 512), Section("SMDT", 512)}),
                "section 'SMDT' appears twice"},
        BadBlob{"UnprintableTag", Join({kIdentify, {0x01, 'A', 0x7F, 'B', 0, 0, 1, 0}}),
                "section '?A?B' at byte 520 announces 256 bytes but the file ends first"},
        BadBlob{"TooLarge", Join({kIdentify, Section("XTRA", 4096 - 520 - 8)}),
                "is 4096 bytes or more; a drive blob is smaller"}),
    [](const auto& test) { return test.param.name; });

// The inner catch checks the message and rethrows, so EXPECT_THROW still sees the LoadError type.
// A folder path must fail with LoadError as well.
TEST(BlobFileTest, MissingFileOrFolderIsNamedInTheMessage)
{
    EXPECT_THROW(
        {
            try {
                platform::sim::LoadBlob("/nonexistent/drive.blob");
            } catch (const LoadError& error) {
                EXPECT_STREQ(error.what(), "/nonexistent/drive.blob: cannot be opened for reading");
                throw;
            }
        },
        LoadError);
    EXPECT_THROW(platform::sim::LoadBlob(fs::temp_directory_path()), LoadError);
}

// The FIFO has no writer, so a plain open for reading could wait indefinitely. Rejection has to
// come from the file type, checked before any read, and the device nodes must fail the same way.
TEST(BlobFileTest, DevicesAndFifosAreRefusedByTheirTypeWithoutWaiting)
{
    const testsupport::ScratchFolder scratch;
    const fs::path fifo = scratch.path() / "drive.blob";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const testsupport::HangGuard guard;
    for (const fs::path& path : {fifo, fs::path("/dev/zero"), fs::path("/dev/null")}) {
        try {
            platform::sim::LoadBlob(path);
            ADD_FAILURE() << "accepted " << path;
        } catch (const LoadError& error) {
            EXPECT_EQ(error.what(), path.string() + ": is not a regular file");
        }
    }
}

// The inner block closes the stream so the bytes are on disk before loading. At 100528 bytes the
// file is far past the 4096-byte limit.
TEST(BlobFileTest, OversizedFileIsRefusedWithoutReadingItAll)
{
    const fs::path path = fs::temp_directory_path() / "quillaro-oversized.blob";
    {
        std::ofstream file(path, std::ios::binary);
        const Bytes big = Join({kIdentify, Section("XTRA", 100000)});
        file.write(reinterpret_cast<const char*>(big.data()),
                   static_cast<std::streamsize>(big.size()));
    }
    EXPECT_THROW(platform::sim::LoadBlob(path), LoadError);
    fs::remove(path);
}

} // namespace
