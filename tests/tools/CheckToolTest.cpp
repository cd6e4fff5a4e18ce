// Runs quillaro-check as a script or a timer would: its lines, exit status, state and textfile.

#include "ProgramRun.h"
#include "ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <tuple>
#include <vector>

#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;
using testsupport::ProgramRun;
using testsupport::Quote;

class CheckToolTest : public testing::Test {
protected:
    // The drive set of four real drives unless told otherwise; the state in this test's folder.
    ProgramRun Check(const std::string& arguments, const std::string& environment = "") const
    {
        return testsupport::RunProgram("env -u QUILLARO_DRIVE_SET -u JOURNAL_STREAM " +
                                           environment + " " + Quote(QUILLARO_CHECK) + " --state " +
                                           Quote(state_.string()) + " " + arguments,
                                       dir_ / "stderr.txt");
    }
    static std::string FourDrives() { return "--drive-set " + Quote(QUILLARO_FOUR_DRIVES_SET); }

    // Raises the saved value of one row, as if it had been higher at the previous run.
    void RaiseSavedValue(const std::string& row) const
    {
        std::string text = testsupport::ReadFile(state_);
        const std::size_t at = text.find("\n" + row + "=");
        ASSERT_NE(at, std::string::npos) << text;
        const std::size_t value = at + row.size() + 2;
        text.replace(value, text.find('\n', value) - value, "253");
        testsupport::WriteFile(state_, text);
    }

    testsupport::ScratchFolder scratch_;
    const fs::path& dir_ = scratch_.path();
    fs::path state_ = dir_ / "check-state";
};

TEST_F(CheckToolTest, PrintsOneLinePerDriveAndKeepsItsState)
{
    const ProgramRun run = Check(FourDrives());
    EXPECT_EQ(run.err, "");
    // smartctl finds an old-age attribute failing now, and others with pending sectors: a
    // warning, although the window grades them CRITICAL.
    EXPECT_EQ(run.exitCode, 1) << run.out;
    EXPECT_TRUE(run.out.starts_with(
        "Primary Master: primary-master, ST9100821AS, serial 5NJ0R13A, WARNING (Start_Stop_Count "
        "failing now (old-age)), grade CRITICAL, 34 \u00b0C, no value dropped\n"))
        << run.out;
    EXPECT_EQ(std::count(run.out.begin(), run.out.end(), '\n'), 4);
    EXPECT_TRUE(testsupport::ReadFile(state_).starts_with("quillaro-check state 3\ndrive 0\n"));
    EXPECT_FALSE(fs::exists(dir_ / "smdata.bin"));
}

TEST_F(CheckToolTest, ADropIsReportedOnceAndTheJournalSeesEachLinesPriority)
{
    // A drive with pending sectors and one with an old-age attribute failing: two warnings.
    const std::string twoDrives = "--drive-set " + Quote(dir_ / "two.driveset");
    const std::string drives = QUILLARO_REAL_DRIVES_DIR;
    testsupport::WriteFile(dir_ / "two.driveset", "[Primary Master]\npresent\nblob = " + drives +
                                                      "/Maxtor_96147H8--BAC51KJ0/blob\n"
                                                      "[Secondary Slave]\npresent\nblob = " +
                                                      drives + "/ST9100821AS--3.CME/blob\n");
    const ProgramRun first = Check(twoDrives);
    ASSERT_EQ(first.exitCode, 1) << first.err;
    EXPECT_FALSE(first.out.starts_with("<")) << first.out;
    RaiseSavedValue("SPIN UP TIME");

    const ProgramRun dropped = Check(twoDrives, "JOURNAL_STREAM=8:1234");
    EXPECT_EQ(dropped.exitCode, 1);
    EXPECT_TRUE(dropped.out.starts_with(
        "<4>Primary Master: primary-master, Maxtor 96147H8, serial N80BR8EC, WARNING (2 pending "
        "sectors, 1 value dropped), grade FAIR, temperature unknown, dropped: "
        "SPIN UP TIME\n"))
        << dropped.out;
    EXPECT_NE(dropped.out.find("\n<4>Secondary Slave: "), std::string::npos) << dropped.out;

    // The values now saved are those read: the same drop is not reported again.
    const ProgramRun again = Check(twoDrives);
    EXPECT_NE(again.out.find("WARNING (2 pending sectors), grade FAIR, "
                             "temperature unknown, no value dropped\n"),
              std::string::npos)
        << again.out;
}

// An NVMe drive's rows are saved and compared as the window's: a spare that went down drops.
TEST_F(CheckToolTest, AnNvmeDrivesDropIsReported)
{
    ASSERT_EQ(Check(FourDrives()).exitCode, 1);
    RaiseSavedValue("AVAILABLE SPARE");
    const ProgramRun run = Check(FourDrives());
    EXPECT_NE(run.out.find("\nSecondary Slave: secondary-slave, QEMU NVMe Ctrl, serial "
                           "QLR-NVME-0001, WARNING (1 value dropped), grade GOOD, 50 \u00b0C, "
                           "dropped: AVAILABLE SPARE\n"),
              std::string::npos)
        << run.out;
}

// An NVMe drive whose health log could not be read: its line says "health unknown", the status
// is UNKNOWN, and stderr says why, as the check's errors, under systemd at their priority.
TEST_F(CheckToolTest, SaysWhyADrivesHealthIsUnknown)
{
    testsupport::WriteFile(dir_ / "unread.driveset",
                           "platform = nt\n[Secondary Slave]\nnvme\nhealth-log-refused\n"
                           "nvme-identify-file = " QUILLARO_NVME_DATA_DIR
                           "/qemu-7.2-plain/id-ctrl.bin\n");
    for (const std::string journal : {"", "<3>"}) {
        SCOPED_TRACE(journal);
        const ProgramRun run = Check("--drive-set " + Quote(dir_ / "unread.driveset"),
                                     journal.empty() ? "" : "JOURNAL_STREAM=8:1234");
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.out, journal + "Secondary Slave: secondary-slave, QEMU NVMe Ctrl, serial "
                                     "QLR-NVME-0001, health unknown, temperature unknown, no "
                                     "value dropped\n");
        EXPECT_EQ(run.err,
                  journal + "quillaro-check: Secondary Slave: health log refused by the drive\n");
    }
}

// A run that reads what the previous one saved leaves the state file alone, so that a timer
// does not write the disk at every run; a run that reads other values writes it whole, in a
// new file.
TEST_F(CheckToolTest, WritesTheStateOnlyWhenItChanges)
{
    const auto inode = [this] {
        struct stat status {};
        EXPECT_EQ(::stat(state_.c_str(), &status), 0);
        return status.st_ino;
    };
    ASSERT_EQ(Check(FourDrives()).exitCode, 1);
    const std::string saved = testsupport::ReadFile(state_);
    const auto written = inode();
    const auto modified = fs::last_write_time(state_);

    ASSERT_EQ(Check(FourDrives()).exitCode, 1);
    EXPECT_EQ(inode(), written);
    EXPECT_EQ(fs::last_write_time(state_), modified);

    RaiseSavedValue("AVAILABLE SPARE"); // in place: the same file
    ASSERT_EQ(inode(), written);
    ASSERT_EQ(Check(FourDrives()).exitCode, 1);
    EXPECT_NE(inode(), written);
    // The values read again; the series kept are this run's, which counts the drop.
    const auto values = [](const std::string& text) {
        return std::regex_replace(text, std::regex(".*\\{.*\n"), "");
    };
    EXPECT_EQ(values(testsupport::ReadFile(state_)), values(saved));
}

TEST_F(CheckToolTest, WritesTheTextfileWhole)
{
    const ProgramRun run = Check(FourDrives() + " --textfile " + Quote(dir_.string()));
    ASSERT_EQ(run.err, "");
    const std::string prom = testsupport::ReadFile(dir_ / "quillaro.prom");
    for (const char* disk :
         {"primary-master", "primary-slave", "secondary-master", "secondary-slave"})
        EXPECT_NE(prom.find("quillaro_health_grade{disk=\"" + std::string(disk) + "\""),
                  std::string::npos)
            << disk;
    for (const auto& entry : fs::directory_iterator(dir_))
        EXPECT_FALSE(entry.path().filename().string().starts_with(".")) << entry.path();
}

// Each failure: one line on stderr, status 3, and neither file touched.
TEST_F(CheckToolTest, BadInputLeavesEveryFileAsItWas)
{
    const fs::path textfile = dir_ / "metrics";
    fs::create_directory(textfile);
    ASSERT_EQ(Check(FourDrives() + " --textfile " + Quote(textfile.string())).exitCode, 1);
    const std::string prom = testsupport::ReadFile(textfile / "quillaro.prom");
    const std::string state = testsupport::ReadFile(state_);
    testsupport::WriteFile(dir_ / "bad.driveset", "[Primary Master]\nblob = /nonexistent\n");

    struct Case {
        std::string name;
        std::string arguments;
        std::string message;
        std::function<void()> before = [] {};
    };
    const std::string intoTextfile = " --textfile " + Quote(textfile.string());
    for (const Case& c : std::vector<Case>{
             {"unknown option", FourDrives() + " --frobnicate", "unknown argument '--frobnicate'"},
             {"option without its value", FourDrives() + " --textfile",
              "--textfile needs a folder"},
             {"damaged drive set", "--drive-set " + Quote(dir_ / "bad.driveset") + intoTextfile,
              "nonexistent"},
             {"missing folder", FourDrives() + " --textfile " + Quote(dir_ / "missing"),
              "missing does not exist"},
             {"folder is a file", FourDrives() + " --textfile " + Quote(state_.string()),
              "is not a folder"},
             // A disk that fills up: the file-size limit refuses the write as a full disk would.
             {"full disk", "--drive-set " + Quote(QUILLARO_FOUR_DRIVES_SET) + intoTextfile,
              "cannot write"},
             {"damaged state", FourDrives() + intoTextfile, "is damaged",
              [&] { testsupport::WriteFile(state_, state.substr(0, state.size() / 2)); }},
         }) {
        SCOPED_TRACE(c.name);
        c.before();
        const std::string stateBefore = testsupport::ReadFile(state_);
        const ProgramRun run =
            c.name == "full disk"
                ? testsupport::RunProgram("trap '' XFSZ; ulimit -f 1; env -u JOURNAL_STREAM " +
                                              Quote(QUILLARO_CHECK) + " --state " +
                                              Quote(state_.string()) + " " + c.arguments,
                                          dir_ / "stderr.txt")
                : Check(c.arguments);
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_TRUE(std::regex_match(run.err, std::regex("quillaro-check: [^\n]+\n"))) << run.err;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
        EXPECT_EQ(testsupport::ReadFile(textfile / "quillaro.prom"), prom);
        EXPECT_EQ(testsupport::ReadFile(state_), stateBefore);
        EXPECT_EQ(std::distance(fs::directory_iterator(textfile), fs::directory_iterator()), 1);
    }
}

// Root writes the textfile into a folder whose parent another account may change: a folder that
// became a link, or that others may write to, is refused, and nothing is written through it.
TEST_F(CheckToolTest, RefusesATextfileFolderOthersCouldSteer)
{
    const fs::path target = dir_ / "target";
    fs::create_directory(target);
    fs::create_directory_symlink(target, dir_ / "link");
    for (const auto& [name, mode, message] : std::vector<std::tuple<std::string, int, std::string>>{
             {"link", 0755, "the folder " + (dir_ / "link").string() + " is a link"},
             {"target", 0777, "can be written by others (mode 0777)"},
             {"target", 0775, "can be written by others (mode 0775)"},
         }) {
        SCOPED_TRACE(name + " " + std::to_string(mode));
        ASSERT_EQ(::chmod(target.c_str(), static_cast<mode_t>(mode)), 0);
        const ProgramRun run = Check(FourDrives() + " --textfile " + Quote((dir_ / name).string()));
        EXPECT_EQ(run.exitCode, 3);
        EXPECT_EQ(run.err, "quillaro-check: not writing the textfile: " +
                               (message.starts_with("the folder ")
                                    ? message
                                    : "the folder " + target.string() + " " + message) +
                               "\n");
        EXPECT_TRUE(fs::is_empty(target));
        EXPECT_FALSE(fs::exists(state_));
    }
}

// A machine without an ATA or NVMe drive is no failure: status 4, and the textfile says that no
// drive was found, so that an alert tells it from a check that stopped.
TEST_F(CheckToolTest, NoDriveIsSaidInTheTextfile)
{
    testsupport::WriteFile(dir_ / "empty.driveset", "platform = nt\n");
    const fs::path textfile = dir_ / "metrics";
    fs::create_directory(textfile);
    const ProgramRun run = Check("--drive-set " + Quote(dir_ / "empty.driveset") + " --textfile " +
                                 Quote(textfile.string()));
    EXPECT_EQ(run.exitCode, 4);
    EXPECT_EQ(run.err, "quillaro-check: no drive at any of the four positions\n");
    EXPECT_EQ(testsupport::ReadFile(textfile / "quillaro.prom"),
              "# HELP quillaro_drives_found How many ATA and NVMe drives quillaro-check found.\n"
              "# TYPE quillaro_drives_found gauge\n"
              "quillaro_drives_found{source=\"quillaro\"} 0\n");
    EXPECT_FALSE(fs::exists(state_));
}

} // namespace

namespace {

// smartctl's drive database as the check reads it, here a file of one entry: the drive's model
// family goes into device_info, its attributes take the entry's names and formats, and the
// entry's firmware warning is printed once for the drive, on stderr; without the file, the
// default names and a note.
TEST_F(CheckToolTest, ReadsTheDriveDatabaseItIsGiven)
{
    testsupport::WriteFile(dir_ / "drivedb.h",
                           "/* one entry */\n"
                           "{ \"Seagate Test Family\", \"ST9100821AS\", \"3\\\\.C.*\",\n"
                           "  \"Update the firmware\\n\" \"before it is too late.\",\n"
                           "  \"-v 9,minutes\" },\n");
    const fs::path textfile = dir_ / "textfile";
    fs::create_directory(textfile);
    const std::string arguments = FourDrives() + " --textfile " + Quote(textfile.string()) +
                                  " --drive-db " + Quote((dir_ / "drivedb.h").string());
    const ProgramRun run = Check(arguments);
    EXPECT_EQ(run.err, "quillaro-check: Primary Master: ST9100821AS firmware 3.CME: Update the "
                       "firmware before it is too late.\n");
    const std::string prom = testsupport::ReadFile(textfile / "quillaro.prom");
    EXPECT_NE(prom.find("model_family=\"Seagate Test Family\",device_model=\"ST9100821AS\""),
              std::string::npos)
        << prom;
    // Attribute 9 under the entry's name.
    EXPECT_NE(prom.find("smartmon_power_on_minutes_raw_value{disk=\"primary-master\""),
              std::string::npos)
        << prom;

    const ProgramRun without =
        Check(FourDrives() + " --drive-db " + Quote((dir_ / "none").string()));
    EXPECT_TRUE(without.err.starts_with("quillaro-check: no drive database (")) << without.err;
    EXPECT_EQ(without.exitCode, 1);
}

} // namespace

// The drive's own SMART RETURN STATUS: FAILING is critical whatever its attributes say, and
// smartmon's health series follows it; a drive that refuses the question is judged by its
// thresholds alone, and its line says so.
TEST_F(CheckToolTest, TheDrivesOwnVerdictCountsAndARefusalFallsBackToTheThresholds)
{
    const std::string healthy =
        std::string(QUILLARO_REAL_DRIVES_DIR) + "/INTEL_SSDSA2MH080G1GC--045C8820/blob";
    const fs::path textfile = dir_ / "metrics";
    fs::create_directory(textfile);
    const struct {
        const char* drive;
        int exitCode;
        const char* verdict;
        const char* healthySeries;
    } cases[] = {
        {"", 0, ", OK, grade ", "} 1\n"},
        {"smart-failing\n", 2, ", CRITICAL (the drive reports FAILING), grade ", "} 0\n"},
        {"smart-status-refused\n", 0,
         ", OK, thresholds only: the drive refused its own verdict, grade ", "} 1\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.drive);
        fs::remove(state_);
        testsupport::WriteFile(dir_ / "one.driveset",
                               "[Primary Master]\npresent\nblob = " + healthy + "\n" + c.drive);
        const ProgramRun run = Check("--drive-set " + Quote(dir_ / "one.driveset") +
                                     " --textfile " + Quote(textfile.string()));
        EXPECT_EQ(run.exitCode, c.exitCode) << run.out << run.err;
        EXPECT_NE(run.out.find(c.verdict), std::string::npos) << run.out;
        const std::string prom = testsupport::ReadFile(textfile / "quillaro.prom");
        const std::size_t series = prom.find("\nsmartmon_device_smart_healthy{");
        ASSERT_NE(series, std::string::npos) << prom;
        EXPECT_EQ(prom.substr(prom.find('}', series), 4), c.healthySeries) << prom;
    }
}

// A drive in standby is not read, as `smartd -n standby` leaves it: its line says so, its
// saved values stay, its series are the last ones read with smartmon_device_active 0; --wake
// reads it.
TEST_F(CheckToolTest, ADriveInStandbyIsLeftAsleepUnlessWoken)
{
    const std::string blob =
        std::string(QUILLARO_REAL_DRIVES_DIR) + "/INTEL_SSDSA2MH080G1GC--045C8820/blob";
    const fs::path textfile = dir_ / "metrics";
    fs::create_directory(textfile);
    const std::string options =
        "--drive-set " + Quote(dir_ / "one.driveset") + " --textfile " + Quote(textfile.string());
    const auto driveSet = [&](const std::string& switches) {
        testsupport::WriteFile(dir_ / "one.driveset",
                               "[Primary Master]\npresent\nblob = " + blob + "\n" + switches);
    };
    const auto prom = [&] { return testsupport::ReadFile(textfile / "quillaro.prom"); };
    const std::string active =
        "smartmon_device_active{disk=\"primary-master\",type=\"sat\",source=\"quillaro\"} ";

    // Never read yet: only the sign of a sleeping drive, and no state for it.
    driveSet("standby\n");
    const ProgramRun unknown = Check(options);
    EXPECT_EQ(unknown.exitCode, 0) << unknown.err;
    EXPECT_EQ(unknown.out, "Primary Master: primary-master, standby, not read\n");
    EXPECT_NE(prom().find(active + "0\n"), std::string::npos) << prom();
    EXPECT_EQ(prom().find("smartmon_device_info"), std::string::npos) << prom();

    driveSet("idle\n"); // idle drives spin: they are read
    ASSERT_EQ(Check(options).exitCode, 0);
    const std::string awake = prom();
    const std::string state = testsupport::ReadFile(state_);
    ASSERT_NE(awake.find(active + "1\n"), std::string::npos) << awake;

    driveSet("standby\n");
    const ProgramRun asleep = Check(options, "JOURNAL_STREAM=8:1234");
    EXPECT_EQ(asleep.exitCode, 0) << asleep.err;
    EXPECT_EQ(asleep.out, "<6>Primary Master: primary-master, standby, not read\n");
    EXPECT_EQ(asleep.err, "");
    EXPECT_EQ(testsupport::ReadFile(state_), state);
    std::string expected = awake;
    expected.replace(expected.find(active + "1\n"), active.size() + 1, active + "0");
    EXPECT_EQ(prom(), expected);

    const ProgramRun woken = Check(options + " --wake");
    EXPECT_NE(woken.out.find("Primary Master: primary-master, INTEL SSDSA2MH080G1GC, "),
              std::string::npos)
        << woken.out;
    EXPECT_EQ(prom(), awake);
}

namespace {

// Drives whose self-test logs are hand-made (tests/data/self-tests, with smartctl's reading of
// the ATA ones): the newest test of Primary Master, an extended one, failed reading LBA 1234567;
// Secondary Master's, an NVMe extended test, failed in a segment at LBA 100000005h.
TEST_F(CheckToolTest, ANewestSelfTestThatFailedIsCriticalAndNamesItsLba)
{
    const ProgramRun run = Check("--drive-set " + Quote(QUILLARO_SELF_TESTS_SET));
    EXPECT_EQ(run.exitCode, 2) << run.out << run.err;
    const auto lineOf = [&run](const std::string& start) {
        const std::size_t at = run.out.find(start);
        return at == std::string::npos ? std::string()
                                       : run.out.substr(at, run.out.find('\n', at) - at);
    };
    const std::string master = lineOf("Primary Master: ");
    EXPECT_TRUE(std::regex_search(master, std::regex("CRITICAL \\((.*, )?extended self-test "
                                                     "failed, LBA 1234567[,)]")))
        << master;
    const std::string nvme = lineOf("Secondary Master: ");
    EXPECT_TRUE(std::regex_search(nvme, std::regex("CRITICAL \\((.*, )?extended self-test "
                                                   "failed, LBA 4294967301[,)]")))
        << nvme;
    // A wrapped log whose newest test passed, and an NVMe drive testing after a pass.
    EXPECT_EQ(lineOf("Primary Slave: ").find("self-test"), std::string::npos) << run.out;
    EXPECT_EQ(lineOf("Secondary Slave: ").find("self-test"), std::string::npos) << run.out;
}

// --self-test from the command line: its line on stdout, a drive left alone on stderr (under
// systemd a notice), and the command line's mistakes.
TEST_F(CheckToolTest, StartsASelfTestAndSaysWhyADriveIsLeftAlone)
{
    struct Case {
        std::string arguments;
        std::string environment;
        int status;
        std::string out;
        std::string err;
    };
    const std::string drives = "--drive-set " + Quote(QUILLARO_SELF_TESTS_SET) + " ";
    for (const Case& c : std::vector<Case>{
             {drives + "--self-test short primary-master", "", 0,
              "Primary Master: primary-master, short self-test started, about 2 minutes\n", ""},
             {drives + "--self-test short 1", "JOURNAL_STREAM=8:1234", 3, "",
              "<5>quillaro-check: Primary Slave: primary-slave, a self-test is running already, "
              "70% remaining: left alone (stop it with --self-test abort)\n"},
             {drives + "--self-test sideways", "", 3, "",
              "quillaro-check: unknown test 'sideways'; use short, extended, conveyance or abort "
              "(see --help)\n"},
             {drives + "--self-test short 4", "", 3, "",
              "quillaro-check: unknown position '4'; use 0-3 or primary-master, primary-slave, "
              "secondary-master, secondary-slave (see --help)\n"},
             {drives + "--wait", "", 3, "",
              "quillaro-check: --wait goes with --self-test (see --help)\n"},
         }) {
        SCOPED_TRACE(c.arguments);
        const ProgramRun run = Check(c.arguments, c.environment);
        EXPECT_EQ(run.exitCode, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
    EXPECT_FALSE(fs::exists(state_)); // a start keeps no state
}

} // namespace
