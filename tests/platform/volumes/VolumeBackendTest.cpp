// The Win32 side of the volume calls: buffers, sizes and ANSI text as Windows fills them, the
// root paths they take, and the serial number and label as Linux keeps them.

#include "VolumeBackend.h"
#include "FakeVolumes.h"
#include "FileSystemIdentity.h"

#include <gtest/gtest.h>

#include <array>

namespace {

using testsupport::FakeVolumes;
using testsupport::FixedVolume;

// The 16-character label is cut to 14 characters plus the NUL in the 15-byte buffer. The file
// system name is given a size of 4, not the array's 6, so "btrfs" becomes "btr".
TEST(GetVolumeInformationTest, CutsLabelAndFileSystemToTheBuffersAndTheirNul)
{
    FakeVolumes volumes;
    volumes.Volumes["C:\\"] = FixedVolume("SIXTEEN_LETTERS_", 0xDEADBEEF, "btrfs", 0, 0);
    std::array<char, 15> label{};
    std::array<char, 6> fileSystem{};
    DWORD serial = 0;
    ASSERT_EQ(volumes.GetVolumeInformationA("C:\\", label.data(), 15, &serial, nullptr, nullptr,
                                            fileSystem.data(), 4),
              TRUE);
    EXPECT_STREQ(label.data(), "SIXTEEN_LETTER");
    EXPECT_STREQ(fileSystem.data(), "btr");
    EXPECT_EQ(serial, 0xDEADBEEFu);
}

TEST(GetVolumeInformationTest, TextsOutsideAsciiBecomeOneQuestionMarkPerCharacter)
{
    FakeVolumes volumes;
    // The literal is split so that the "es" after \xA9 is not read as more hex digits. The
    // two-byte é and the three-byte € each turn into a single '?'.
    volumes.Volumes["C:\\"] = FixedVolume("Donn\xC3\xA9"
                                          "es \xE2\x82\xAC",
                                          1, "ext4", 0, 0);
    std::array<char, 15> label{};
    // A null serial pointer and a file system buffer of size 0 are accepted, and the label is
    // still filled.
    volumes.GetVolumeInformationA("C:\\", label.data(), 15, nullptr, nullptr, nullptr, nullptr, 0);
    EXPECT_STREQ(label.data(), "Donn?es ?");
}

TEST(GetVolumeInformationTest, AFailedQueryLeavesTheOutputsAsTheyWere)
{
    FakeVolumes volumes;
    // The volume set is empty, so the query fails. The 'x' and 7 written beforehand must survive
    // it.
    std::array<char, 15> label{'x'};
    DWORD serial = 7;
    EXPECT_EQ(volumes.GetVolumeInformationA("C:\\", label.data(), 15, &serial, nullptr, nullptr,
                                            nullptr, 0),
              FALSE);
    EXPECT_STREQ(label.data(), "x");
    EXPECT_EQ(serial, 7u);
    ULONGLONG total = 9;
    EXPECT_EQ(volumes.GetDiskFreeSpaceExA("C:\\", nullptr, &total, nullptr), FALSE);
    EXPECT_EQ(total, 9u);
}

TEST(RootPathTest, DriveLettersInEitherCase)
{
    EXPECT_EQ(platform::DriveLetterOf("C:\\"), 'C');
    EXPECT_EQ(platform::DriveLetterOf("v:\\"), 'V');
    // Only a letter, a colon and a backslash, exactly three characters, count as a drive root. A
    // trailing path, a forward slash, two letters or a digit each give 0.
    for (const char* notALetter : {"", "C:", "C:/", "CC:\\", "1:\\", "/", "C:\\x"})
        EXPECT_EQ(platform::DriveLetterOf(notALetter), 0) << notALetter;
}

TEST(VolumeSerialTest, TakesTheFileSystemsOwnSerialOrTheUuidsFirstBytes)
{
    // Both vfat and exfat read the hex of "XXXX-XXXX". ntfs takes the last 8 of its 16 digits, so
    // 0123456789ABCDEF gives 0x89ABCDEF. ext4 takes the UUID's first 8 digits. Empty, short or
    // non-hex input gives 0.
    EXPECT_EQ(platform::VolumeSerialFromUuid("1234-ABCD", "vfat"), 0x1234ABCDu);
    EXPECT_EQ(platform::VolumeSerialFromUuid("dead-beef", "exfat"), 0xDEADBEEFu);
    EXPECT_EQ(platform::VolumeSerialFromUuid("0123456789ABCDEF", "ntfs"), 0x89ABCDEFu);
    EXPECT_EQ(platform::VolumeSerialFromUuid("3f0e5a4c-8b1d-4c2e-9f00-123456789abc", "ext4"),
              0x3F0E5A4Cu);
    EXPECT_EQ(platform::VolumeSerialFromUuid("", "ext4"), 0u);
    EXPECT_EQ(platform::VolumeSerialFromUuid("12-34", "vfat"), 0u);
    EXPECT_EQ(platform::VolumeSerialFromUuid("zzzzzzzz-0000", "ext4"), 0u);
}

TEST(UdevTextTest, DecodesEscapedBytes)
{
    // Each \x followed by two hex digits becomes that byte. For example, \x2f gives '/' and
    // \xc3\xa9 gives UTF-8 é.
    EXPECT_EQ(platform::DecodeUdevText("My\\x20Disk"), "My Disk");
    EXPECT_EQ(platform::DecodeUdevText("a\\x2fb\\x5c"), "a/b\\");
    EXPECT_EQ(platform::DecodeUdevText("Donn\\xc3\\xa9es"), "Donn\xC3\xA9"
                                                            "es");
    EXPECT_EQ(platform::DecodeUdevText("plain"), "plain");
    // "\xZZ" has no hex digits and "\x4" has only one, so both are left exactly as written.
    EXPECT_EQ(platform::DecodeUdevText("\\xZZ\\x4"), "\\xZZ\\x4") << "not an escape";
}

} // namespace
