// Runs quillaro-dump as a user would and checks what it prints and returns.

#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

using DumpRun = testsupport::ProgramRun;
using testsupport::Quote;

class DumpToolTest : public testing::Test {
protected:
    // The machine's drive-set switch is cleared so the tool sees this machine as it is. `runner`
    // comes before the tool's environment: setpriv, say.
    DumpRun Dump(const std::string& arguments, const std::string& runner = "") const
    {
        return testsupport::RunProgram(runner + " env -u QUILLARO_DRIVE_SET " +
                                           Quote(QUILLARO_DUMP) + " " + arguments,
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

// The body of one position's text: from after its drive line to the blank line after it.
std::string PositionBody(const std::string& out, const std::string& driveLine)
{
    const std::size_t start = out.find(driveLine + "\n");
    if (start == std::string::npos)
        return "";
    const std::size_t body = start + driveLine.size() + 1;
    const std::size_t end = std::min(out.find("\n\n", body), out.size() - 1);
    return out.substr(body, end - body);
}

TEST_F(DumpToolTest, NvmeDrivesShowTheirHealthLogAndReplayFromABlob)
{
    const std::string set = Quote(QUILLARO_NVME_SET);
    const DumpRun run = Dump("--drive-set " + set);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const std::string qemu =
        "  Model              QEMU NVMe Ctrl\n  Firmware           7.2.22\n"
        "  Serial Number      QLR-NVME-0001\n  Temperature        50 \u00B0C\n";
    EXPECT_EQ(PositionBody(run.out, "Primary Master : NVMe Drive").substr(0, qemu.size()), qemu);
    const std::string worn = PositionBody(run.out, "Primary Slave : NVMe Drive");
    for (const char* expected : {"    3 AVAILABLE SPARE                   5       10        \n",
                                 "    5 LIFE LEFT                         0                 \n",
                                 "   48 DATA UNITS WRI 18446744073709551615                 "})
        EXPECT_NE(worn.find(expected), std::string::npos) << expected << "\nin:\n" << worn;
    // An ATA drive beside them shows its temperature from attribute 194's raw value.
    EXPECT_NE(run.out.find("  Attributes         24\n  Temperature        34 \u00B0C\n"),
              std::string::npos)
        << run.out;

    const std::string saved = (dir_ / "nvme.blob").string();
    const DumpRun save = Dump("--drive-set " + set + " --save-blob 1 " + Quote(saved));
    ASSERT_EQ(save.exitCode, 0) << save.err;
    const DumpRun replayed = Dump("--blob " + Quote(saved));
    EXPECT_EQ(replayed.exitCode, 0) << replayed.err;
    EXPECT_EQ(PositionBody(replayed.out, "Primary Master : NVMe Drive"), worn);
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

// Run by a user who cannot write beside it, the tool finds the state folder Quillaro would use
// in that user's place: one made first by another user is named, with what Quillaro does.
TEST_F(DumpToolTest, AStateFolderOfAnotherUserIsNamedOnStderr)
{
    if (::geteuid() != 0)
        GTEST_SKIP() << "needs root to act as two users";
    constexpr int user = 64123, otherUser = 64124; // neither owns anything on the machine
    fs::permissions(dir_, fs::perms(0755));
    const fs::path quillaro = dir_ / "quillaro";
    fs::create_directory(quillaro);
    ASSERT_EQ(::chown(quillaro.c_str(), otherUser, otherUser), 0);
    const std::string asUser = "setpriv --reuid=" + std::to_string(user) +
                               " --regid=" + std::to_string(user) + " --clear-groups";

    const DumpRun run = Dump("--blob " + Quote(RealBlob("ST9100821AS--3.CME")),
                             asUser + " env XDG_STATE_HOME=" + Quote(dir_.string()));
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.out.find("ST9100821AS"), std::string::npos);
    EXPECT_EQ(run.err, "quillaro-dump: the state folder " + quillaro.string() +
                           " belongs to user 64124; Quillaro keeps its settings in memory and "
                           "writes no report there\n");
}

} // namespace

// Beside the window's names, smartctl's from its drive database, with raw values as smartctl
// prints them (Maxtor's attribute 9 counts minutes: smartctl shows 2016h+57m); without the
// database, the default names and a note.
TEST(DumpToolDriveDatabase, ShowsSmartctlsNamesBesideTheWindows)
{
    const std::string blob =
        Quote((fs::path(QUILLARO_REAL_DRIVES_DIR) / "Maxtor_96147H8--BAC51KJ0" / "blob").string());
    const testsupport::ScratchFolder scratch;
    const auto run = [&](const std::string& arguments) {
        return testsupport::RunProgram(Quote(QUILLARO_DUMP) + " --blob " + blob + " " + arguments,
                                       scratch.path() / "stderr.txt");
    };
    if (fs::exists("/usr/share/smartmontools/drivedb.h")) {
        const auto known = run("--drive-db /usr/share/smartmontools/drivedb.h");
        EXPECT_EQ(known.err, "");
        EXPECT_NE(known.out.find("  Model Family       Maxtor DiamondMax 60 ATA 100\n"),
                  std::string::npos)
            << known.out;
        EXPECT_NE(known.out.find("\n      9 Power_On_Minutes        2016h+57m\n"),
                  std::string::npos)
            << known.out;
        EXPECT_NE(known.out.find("\n    9 POWER ON HOURS"), std::string::npos) << known.out;
    }
    const auto without = run("--drive-db /nonexistent/drivedb.h");
    EXPECT_TRUE(without.err.starts_with("quillaro-dump: no drive database (/nonexistent/drivedb.h"))
        << without.err;
    EXPECT_EQ(without.out.find("Model Family"), std::string::npos);
    EXPECT_NE(without.out.find("\n      9 Power_On_Hours          121017\n"), std::string::npos)
        << without.out;
}

// The drive's answers in its registers follow its attributes: the power mode it was in before
// the read and its own verdict, or that it did not answer; its self-tests come last.
TEST_F(DumpToolTest, ShowsThePowerModeAndTheDrivesOwnVerdict)
{
    const std::string blob = RealBlob("ST9100821AS--3.CME");
    std::ofstream(dir_ / "answers.driveset")
        << "[Primary Master]\npresent\nblob = " << blob << "\nstandby\nsmart-failing\n"
        << "[Primary Slave]\npresent\nblob = " << blob << "\nidle\nsmart-status-refused\n"
        << "[Secondary Master]\npresent\nblob = " << blob << "\npower-mode-refused\n";
    const DumpRun run = Dump("--drive-set " + Quote(dir_ / "answers.driveset"));
    EXPECT_EQ(run.exitCode, 0) << run.err;
    for (const char* expected :
         {"  Power Mode         standby (00h)\n  SMART Status       FAILING\n  Self-tests ",
          "  Power Mode         idle (80h)\n  SMART Status       not answered\n  Self-tests ",
          "  SMART Status       PASSED\n  Self-tests "})
        EXPECT_NE(run.out.find(expected), std::string::npos) << expected << "\nin:\n" << run.out;
    const std::string refused = run.out.substr(run.out.find("Secondary Master : IDE Drive"));
    EXPECT_EQ(refused.find("Power Mode"), std::string::npos) << refused; // it refused to say
}

// Beside its log, what a drive tells of its own tests: the tests it runs with their polling
// minutes (smartctl -c reads the ST9100821AS's SMART data as short 1 and extended 42 minutes,
// no conveyance test), and why no log is shown where none is: a log whose checksum is wrong or
// whose read the drive refuses, a drive without error logging (byte 370 bit 0) and an NVMe
// controller without Device Self-test (QEMU's as recorded).
TEST_F(DumpToolTest, SaysWhyADrivesSelfTestLogIsMissing)
{
    const std::string blob = RealBlob("ST9100821AS--3.CME");
    const fs::path qemu = fs::path(QUILLARO_NVME_DATA_DIR) / "qemu-7.2-plain";
    std::ofstream(dir_ / "logs.driveset")
        << "[Primary Master]\npresent\nblob = " << blob << "\nself-test-log-file = "
        << (fs::path(QUILLARO_SELF_TEST_DATA_DIR) / "ata-bad-checksum.bin").string() << '\n'
        << "[Primary Slave]\npresent\nblob = " << blob << "\nself-test-log-refused\n"
        << "[Secondary Master]\npresent\nblob = " << blob << "\nvalues @ 370 = 00\n"
        << "[Secondary Slave]\nnvme\nnvme-identify-file = " << (qemu / "id-ctrl.bin").string()
        << "\nhealth-log-file = " << (qemu / "smart-log.bin").string() << '\n';
    const DumpRun run = Dump("--drive-set " + Quote(dir_ / "logs.driveset"));
    EXPECT_EQ(run.exitCode, 0) << run.err;

    const std::string ata = "  Self-tests         short (1 min), extended (42 min)\n";
    const std::string unreadable = ata + "  Self-test log      unreadable: refused, or damaged";
    const struct {
        const char* driveLine;
        std::string selfTests;
    } kPositions[] = {
        {"Primary Master : IDE Drive", unreadable},
        {"Primary Slave : IDE Drive", unreadable},
        {"Secondary Master : IDE Drive", ata + "  Self-test log      not kept"},
        {"Secondary Slave : NVMe Drive",
         "  Self-tests         not supported\n  Self-test log      not kept"},
    };
    for (const auto& position : kPositions) {
        const std::string body = PositionBody(run.out, position.driveLine);
        EXPECT_TRUE(body.ends_with("\n" + position.selfTests)) << position.driveLine << ":\n"
                                                               << body;
    }
}
