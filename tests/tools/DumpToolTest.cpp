// Runs quillaro-dump as a user would and checks what it prints and returns.

#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using DumpRun = testsupport::ProgramRun;
using testsupport::Quote;

class DumpToolTest : public testing::Test {
protected:
    // The machine's drive-set switch is cleared so the tool sees this machine as it is.
    DumpRun Dump(const std::string& arguments) const
    {
        return testsupport::RunProgram("env -u QUILLARO_DRIVE_SET " + Quote(QUILLARO_DUMP) + " " +
                                           arguments,
                                       dir_ / "stderr.txt");
    }

    static std::string RealDrivesSet() { return Quote(QUILLARO_REAL_DRIVES_SET); }
    static std::string RealBlob(const std::string& name)
    {
        return (fs::path(QUILLARO_REAL_DRIVES_DIR) / name / "blob").string();
    }

    // A folder of this test's own, which no other run of the tests on the machine shares.
    testsupport::ScratchFolder scratch_;
    const fs::path& dir_ = scratch_.path();
};

TEST_F(DumpToolTest, WithoutADriveSetEveryPositionIsNotInstalled)
{
    const DumpRun run = Dump("");
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.out, "Primary Master : Not Installed\n\n"
                       "Primary Slave : Not Installed\n\n"
                       "Secondary Master : Not Installed\n\n"
                       "Secondary Slave : Not Installed\n");
    EXPECT_EQ(run.err, "");
}

TEST_F(DumpToolTest, PrintsTheRealDrivesOfADriveSet)
{
    const DumpRun run = Dump("--drive-set " + RealDrivesSet());
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* expected :
         {"Primary Master : IDE Drive\n  Model              ST9100821AS\n"
          "  Firmware           3.CME\n  Serial Number      5NJ0R13A\n"
          "  Cylinders          16383\n  Heads              16\n  Sectors per Track  63\n"
          "  Attributes         24\n",
          "\n    9 POWER ON HOURS COUNT             96        0      96\n",
          "Primary Slave : IDE Drive\n  Model              WDC WD2500JB-00REA0\n",
          "\nSecondary Master : ATAPI Drive\n\n",
          "Secondary Slave : IDE Drive\n  Model              SAMSUNG HD501LJ\n"})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\nin:\n" << run.out;
}

TEST_F(DumpToolTest, SavedBlobReplaysAsTheSameDrive)
{
    const std::string saved = (dir_ / "saved.blob").string();
    const DumpRun save =
        Dump("--drive-set " + RealDrivesSet() + " --save-blob secondary-slave " + Quote(saved));
    ASSERT_EQ(save.exitCode, 0) << save.err;
    EXPECT_EQ(save.out, "Saved the drive at Secondary Slave to " + saved + "\n");

    const DumpRun original = Dump("--blob " + Quote(RealBlob("SAMSUNG_HD501LJ--CR100-12")));
    const DumpRun replayed = Dump("--blob " + Quote(saved));
    EXPECT_EQ(original.exitCode, 0);
    EXPECT_NE(original.out.find("SAMSUNG HD501LJ"), std::string::npos);
    EXPECT_EQ(replayed.out, original.out);

    // An existing file is never overwritten.
    const DumpRun again = Dump("--drive-set " + RealDrivesSet() + " --save-blob 3 " + Quote(saved));
    EXPECT_EQ(again.exitCode, 1);
    EXPECT_EQ(again.err, "quillaro-dump: Secondary Slave: " + saved +
                             ": already exists; choose another name\n");
}

TEST_F(DumpToolTest, NothingToSaveIsExplained)
{
    const std::string target = Quote((dir_ / "x.blob").string());
    const DumpRun empty = Dump("--save-blob 1 " + target);
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_EQ(empty.err,
              "quillaro-dump: Primary Slave: no drive answers at that position; nothing to save\n");
    const DumpRun atapi = Dump("--drive-set " + RealDrivesSet() + " --save-blob 2 " + target);
    EXPECT_EQ(atapi.exitCode, 1);
    EXPECT_EQ(atapi.err, "quillaro-dump: Secondary Master: the ATAPI device refused IDENTIFY "
                         "DEVICE; nothing to save\n");
    EXPECT_FALSE(fs::exists(dir_ / "x.blob"));
}

TEST_F(DumpToolTest, BadFilesAreReportedWithFileAndLine)
{
    const fs::path set = dir_ / "bad.driveset";
    std::ofstream(set) << "platform = nt\n[Primary Master]\npresent = yes\n";
    const DumpRun badSet = Dump("--drive-set " + Quote(set.string()));
    EXPECT_EQ(badSet.exitCode, 1);
    EXPECT_EQ(badSet.out, "");
    EXPECT_EQ(badSet.err, "quillaro-dump: " + set.string() +
                              ":3: 'present' is a switch and takes no value; write it alone "
                              "on its line\n");

    const DumpRun badBlob = Dump("--blob " + Quote(set.string()));
    EXPECT_EQ(badBlob.exitCode, 1);
    EXPECT_NE(badBlob.err.find("not a usable drive blob"), std::string::npos);
}

TEST_F(DumpToolTest, UsageMistakesExitWithTwo)
{
    for (const char* arguments :
         {"--frobnicate", "--drive-set", "--save-blob 7 x.blob", "--drive-set a --blob b"}) {
        const DumpRun run = Dump(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_NE(run.err.find("Usage: quillaro-dump"), std::string::npos) << arguments;
    }
    EXPECT_EQ(Dump("--help").exitCode, 0);
}

} // namespace
