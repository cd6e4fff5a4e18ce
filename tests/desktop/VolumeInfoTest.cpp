// The volume list's lines, its total and the logical details, over the fake volume calls.

#include "FakeVolumes.h"
#include "mVolumeInfo.h"

#include <gtest/gtest.h>

#include <cctype>

namespace {

using testsupport::FakeVolume;
using testsupport::FakeVolumes;
using testsupport::FixedVolume;

// Decimal megabytes, so 1,499,999 bytes still round to 1.
constexpr ULONGLONG kMB = 1'000'000;

// `what` names the generated test; `line` is the exact text VolumeLine must return for `figures`.
struct LineCase {
    const char* what;
    VolumeFigures figures;
    const char* line;
};

class VolumeLineTest : public testing::TestWithParam<LineCase> {};

TEST_P(VolumeLineTest, FieldsSitInTheirColumns)
{
    EXPECT_EQ(VolumeLine(GetParam().figures), GetParam().line);
}

// The figures are letter, label, serial, file system, size in MB, free MB and percent used. 40000
// MB with 12345 free is 69.1% used, shown as 69.
INSTANTIATE_TEST_SUITE_P(
    Lines, VolumeLineTest,
    testing::Values(LineCase{"the example",
                             {'C', "SYSTEM", 439041101, "NTFS", 40000, 12345, 69},
                             " C: SYSTEM          439041101  NTFS   40000  12345   69%"},
                    LineCase{"empty label",
                             {'D', "", 1, "ext4", 120000, 30000, 75},
                             " D:                   1  ext4  120000  30000   75%"},
                    LineCase{"full label and file system",
                             {'E', "ABCDEFGHIJKLMN", 7, "btrfs", 5, 0, 100},
                             " E: ABCDEFGHIJKLMN    7  btrfs      5      0  100%"},
                    // A serial of 2^31 or more is negative and pushes the later columns right.
                    LineCase{"serial of 2^31 or more",
                             {'F', "DATA", -559038737, "vfat", 64, 63, 2},
                             " F: DATA            -559038737  vfat      64     63    2%"},
                    LineCase{"figures wider than their columns",
                             {'G', "X", 0, "xfs", 12345678, 1234567, 90},
                             " G: X                 0  xfs   123456781234567   90%"}),
    [](const testing::TestParamInfo<LineCase>& test) {
        // Test names may hold only letters, digits and underscores, so "serial of 2^31 or more"
        // becomes "serial_of_2_31_or_more".
        std::string name = test.param.what;
        for (char& c : name)
            c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
        return name;
    });

// 56 characters is the width when every field fits its column. The wide-figure case above shows
// that numbers too long for their column run into each other with no space between.
TEST(VolumeLineTest, TheUsualLineIs56CharactersLong)
{
    EXPECT_EQ(VolumeLine({'C', "SYSTEM", 439041101, "NTFS", 40000, 12345, 69}).size(), 56u);
}

// Halves round to the even neighbour: 2.5 gives 2 and 3.5 gives 4. A result past 2,147,483,647 is
// shown as 0.
TEST(VolumeFiguresTest, MegabytesRoundHalvesToEven)
{
    EXPECT_EQ(Megabytes(0), 0);
    EXPECT_EQ(Megabytes(1'499'999), 1);
    EXPECT_EQ(Megabytes(2'500'000), 2);
    EXPECT_EQ(Megabytes(3'500'000), 4);
    EXPECT_EQ(Megabytes(2'147'483'647 * kMB), 2'147'483'647);
    EXPECT_EQ(Megabytes(2'147'483'648 * kMB), 0) << "a size that does not fit is not shown";
}

// The share used is (size - free) / size, rounded half to even. 875 free of 1000 is 12.5%, giving
// 12, and 173 free of 200 is 13.5%, giving 14. A size of 0 gives 0 rather than dividing by zero.
TEST(VolumeFiguresTest, PercentUsedRoundsHalvesToEven)
{
    EXPECT_EQ(PercentUsed(120000, 30000), 75);
    EXPECT_EQ(PercentUsed(1000, 875), 12); // 12.5
    EXPECT_EQ(PercentUsed(200, 173), 14);  // 13.5
    EXPECT_EQ(PercentUsed(40000, 12345), 69);
    EXPECT_EQ(PercentUsed(5, 0), 100);
    EXPECT_EQ(PercentUsed(0, 0), 0) << "a volume under half a megabyte";
}

// total_ is passed by reference and only ever added to, so each test sets its own start.
class FillVolumeListTest : public testing::Test {
protected:
    FakeVolumes volumes_;
    std::int32_t total_ = 0;
};

// The CD-ROM on D and the removable F are left out. Lines follow the letter, not the order the map
// was filled. The total adds the sizes 40000 + 120000. The tooltip reads "device on mount point"
// when a location is known and is empty otherwise.
TEST_F(FillVolumeListTest, ListsFixedVolumesInLetterOrderWithTheirTotal)
{
    volumes_.Volumes["C:\\"] = FixedVolume("SYSTEM", 439041101, "NTFS", 40000 * kMB, 12345 * kMB);
    volumes_.Volumes["C:\\"].Location = platform::VolumeLocation{"/", "/dev/sda2"};
    volumes_.Volumes["E:\\"] = FixedVolume("", 1, "ext4", 120000 * kMB, 30000 * kMB);
    volumes_.Volumes["D:\\"] = FixedVolume("CDROM", 2, "iso", 700 * kMB, 0);
    volumes_.Volumes["D:\\"].DriveType = DRIVE_CDROM;
    volumes_.Volumes["F:\\"] = FixedVolume("STICK", 3, "vfat", 8000 * kMB, 0);
    volumes_.Volumes["F:\\"].DriveType = DRIVE_REMOVABLE;

    const std::vector<ListedVolume> listed = ListFixedVolumes(volumes_, total_);

    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(VolumeLine(listed[0].Figures),
              " C: SYSTEM          439041101  NTFS   40000  12345   69%");
    EXPECT_EQ(listed[0].ToolTip, "/dev/sda2 on /");
    EXPECT_EQ(VolumeLine(listed[1].Figures), " E:                   1  ext4  120000  30000   75%");
    EXPECT_EQ(listed[1].ToolTip, "");
    EXPECT_EQ(total_, 160000);
}

// The start of 5 is kept: 5 + 120000 + 120000 = 240005.
TEST_F(FillVolumeListTest, TwoLargeVolumesAddUpAndTheTotalIsNeverReset)
{
    volumes_.Volumes["C:\\"] = FixedVolume("A", 1, "ext4", 120000 * kMB, 30000 * kMB);
    volumes_.Volumes["V:\\"] = FixedVolume("B", 2, "ext4", 120000 * kMB, 30000 * kMB);
    total_ = 5;
    ListFixedVolumes(volumes_, total_);
    EXPECT_EQ(total_, 240005);
}

// Only A to V are asked for their type, which is 22 queries, so the W to Z volumes never appear.
TEST_F(FillVolumeListTest, LettersWToZAreNeverAsked)
{
    for (const char* root : {"W:\\", "X:\\", "Y:\\", "Z:\\"})
        volumes_.Volumes[root] = FixedVolume("HIDDEN", 1, "ext4", kMB, 0);

    EXPECT_TRUE(ListFixedVolumes(volumes_, total_).empty());
    EXPECT_EQ(total_, 0);
    ASSERT_EQ(volumes_.DriveTypeQueries.size(), 22u);
    EXPECT_EQ(volumes_.DriveTypeQueries.front(), "A:\\");
    EXPECT_EQ(volumes_.DriveTypeQueries.back(), "V:\\");
}

// A default FakeVolume answers no query, yet the volume still gets a line of blanks and zeros.
TEST_F(FillVolumeListTest, AVolumeWhoseQueriesFailStillGetsALineOfBlanksAndZeros)
{
    volumes_.Volumes["C:\\"] = FakeVolume{};
    const std::vector<ListedVolume> listed = ListFixedVolumes(volumes_, total_);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(VolumeLine(listed[0].Figures), " C:                   0             0      0    0%");
}

// The label is cut to 14 characters and the file system to 5. 32 MB free of 64 gives 50%.
TEST_F(FillVolumeListTest, LabelAndFileSystemAreCutToTheirBuffers)
{
    volumes_.Volumes["C:\\"] =
        FixedVolume("A_LABEL_OF_20_CHARS_", 0, "reiserfs", 64 * kMB, 32 * kMB);
    const std::vector<ListedVolume> listed = ListFixedVolumes(volumes_, total_);
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(VolumeLine(listed[0].Figures), " C: A_LABEL_OF_20_    0  reise     64     32   50%");
}

// A listed volume on `letter`; the logical details need only its letter.
ListedVolume Listed(char letter)
{
    // Only the letter matters here; the other figures are placeholders.
    return {{letter, "DATA", 1, "ext4", 10, 5, 50}, ""};
}

// A selected volume gives "D:\\". With none selected, the root is lower-case "c:\\", which must
// match the fake's key exactly. VolumeClusters lists sectors per cluster first, then bytes per
// sector.
TEST(LogicalDetailsTest, ShowsSectorSizeAndClusterOfTheSelectedRootOrOfC)
{
    FakeVolumes volumes;
    volumes.Volumes["D:\\"].Clusters = platform::VolumeClusters{8, 512, 10, 20};
    volumes.Volumes["c:\\"].Clusters = platform::VolumeClusters{1, 4096, 10, 20};

    const ListedVolume data = Listed('D');
    EXPECT_EQ(RootPathOf(&data), "D:\\");
    const LogicalDetails selected = ReadLogicalDetails(volumes, &data);
    EXPECT_EQ(selected.BytesPerSector, "512");
    EXPECT_EQ(selected.SectorsPerCluster, "8");

    EXPECT_EQ(RootPathOf(nullptr), "c:\\");
    const LogicalDetails none = ReadLogicalDetails(volumes, nullptr);
    EXPECT_EQ(none.BytesPerSector, "4096");
    EXPECT_EQ(none.SectorsPerCluster, "1");
}

// No volume is set up for Q:\\, so its cluster query fails and both details read "0".
TEST(LogicalDetailsTest, AFailingQueryShowsZeros)
{
    FakeVolumes volumes;
    const ListedVolume gone = Listed('Q');
    const LogicalDetails details = ReadLogicalDetails(volumes, &gone);
    EXPECT_EQ(details.BytesPerSector, "0");
    EXPECT_EQ(details.SectorsPerCluster, "0");
}

} // namespace
