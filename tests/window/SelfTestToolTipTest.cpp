// The drive line's tooltip tells of the drive's own tests: the latest logged one, or the one
// running; a drive without a self-test log leaves the tooltip as the drive read made it.

#include "FakeWorld.h"
#include "Form1.h"
#include "TestDrives.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <string>

namespace {

SelfTestEntry ShortTestPassedAt(std::uint64_t hours)
{
    SelfTestEntry entry;
    entry.type = SelfTestType::Short;
    entry.typeCode = 1;
    entry.result = SelfTestResult::Passed;
    entry.powerOnHours = hours;
    return entry;
}

DriveSelfTests LoggedTests(std::vector<SelfTestEntry> newestFirst)
{
    DriveSelfTests tests;
    tests.capability = {.selfTests = true, .log = true, .shortMinutes = 1, .extendedMinutes = 42};
    tests.log = SelfTestLog{std::move(newestFirst)};
    return tests;
}

class SelfTestToolTipTest : public testing::Test {
protected:
    FakeWorld world;
    Form1Services services = world.Services();
    Form1State& state() { return form.State(); }
    Form1 form{services};
};

// The self-test line comes after what a partial read is missing and the sensor's temperature.
// Reading the self-tests opens the drive afresh, and a back end then notes the position anew:
// the note shown is the drive read's, taken before.
TEST_F(SelfTestToolTipTest, FollowsTheDriveReadsOwnLinesAndNotes)
{
    world.drives[0] = NvmeDrive(0);
    world.drives[0].Health.reset();
    world.notes[0] = {"/dev/nvme0", "health log needs the NVMe helper", 41, ""};
    world.selfTests[0] = LoggedTests({ShortTestPassedAt(1234)});
    services.Disk.ReadSelfTests = [this](DriveSlot slot) {
        world.notes[static_cast<std::size_t>(slot)] = {"/dev/nvme0", "", std::nullopt, ""};
        return world.selfTests[static_cast<std::size_t>(slot)];
    };
    Form1 nvme{services};
    nvme.ShowDrive(0);
    EXPECT_EQ(nvme.State().Label12.ToolTip,
              "health log needs the NVMe helper\n41 \u00B0C\n"
              "Last self-test: short, completed without error, at 1234 hours");
}

TEST_F(SelfTestToolTipTest, SaysTheLatestTestOrTheOneRunning)
{
    world.drives[1] = IdeDrive("ST9100821AS", {Attribute(9, "POWER ON HOURS COUNT", 98, 0, 98)});
    DriveSelfTests running = LoggedTests({ShortTestPassedAt(1000)});
    running.progress = {.running = true, .percentRemaining = 40, .type = std::nullopt};
    DriveSelfTests runningWithoutLog = running;
    runningWithoutLog.capability.log = false;
    runningWithoutLog.log.reset();
    DriveSelfTests refusedLog = LoggedTests({});
    refusedLog.log.reset();

    const struct {
        const char* what;
        std::optional<DriveSelfTests> tests;
        std::string toolTip;
    } kCases[] = {
        {"two logged, newest first", LoggedTests({ShortTestPassedAt(1234), ShortTestPassedAt(99)}),
         "Last self-test: short, completed without error, at 1234 hours"},
        {"a test running", running, "Self-test in progress, 40% remaining"},
        {"no log kept, though a test runs", runningWithoutLog, ""},
        {"log refused or damaged", refusedLog, ""},
        {"nothing logged yet", LoggedTests({}), ""},
        {"the drive told nothing", std::nullopt, ""},
    };
    for (const auto& c : kCases) {
        world.selfTests[1] = c.tests;
        form.ShowDrive(1);
        EXPECT_EQ(state().Label12.ToolTip, c.toolTip) << c.what;
    }
}

// Nothing is asked of a position without a drive, and nothing of an earlier drive stays.
TEST_F(SelfTestToolTipTest, APositionWithoutADriveIsNotAskedAndShowsNone)
{
    world.drives[0] = IdeDrive("ST9100821AS", {});
    world.selfTests[0] = LoggedTests({ShortTestPassedAt(1234)});
    world.drives[2] = OfKind(DriveKind::AtapiDrive);
    world.selfTests[2] = world.selfTests[0];
    world.selfTests[3] = world.selfTests[0];
    form.ShowDrive(0);
    ASSERT_NE(state().Label12.ToolTip, "");
    form.ShowDrive(2);
    EXPECT_EQ(state().Label12.ToolTip, "");
    form.ShowDrive(3);
    EXPECT_EQ(state().Label12.ToolTip, "");
    EXPECT_EQ(world.selfTestReads, std::vector<DriveSlot>{0});
}

// Through the simulated driver, the drive set of drives with self-test logs: what the tooltip
// says of each follows from the logs' reading by smartctl (ATA) and by hand (NVMe, whose layout
// the logs' README gives), and of the recorded drive caught testing from its SMART data. A test
// started between two reads shows at the next, and its abort as well.
TEST(SelfTestToolTipThroughTheDriver, FollowsEachDrivesLogAndProgress)
{
    platform::sim::SimulatedDriver driver(platform::sim::LoadDriveSet(QUILLARO_SELF_TESTS_SET));
    FakeWorld world;
    Form1Services services = world.Services();
    services.Disk = ReadersOver(driver);
    Form1 form(services);

    const std::string failedRead = "Last self-test: extended, failed at LBA 1234567, at 1010 hours";
    const char* const kToolTips[] = {
        failedRead.c_str(),                     // # 1 Extended offline, read failure, 1010 h
        "Self-test in progress, 70% remaining", // execution status F7h
        // extended (2), failed segment (7), LBA 100000005h, 5000 hours
        "Last self-test: extended, failed at LBA 4294967301, at 5000 hours",
        "Self-test in progress, 40% remaining", // extended, 60% complete
    };
    for (std::int16_t position = 0; position < 4; ++position) {
        form.ShowDrive(position);
        EXPECT_EQ(form.State().Label12.ToolTip, kToolTips[position]) << position;
    }

    ASSERT_EQ(StartSelfTest(driver, 0, SelfTestCommand::Short), SelfTestStart::Started);
    form.ShowDrive(0);
    EXPECT_EQ(form.State().Label12.ToolTip, "Self-test in progress, 90% remaining");
    ASSERT_EQ(StartSelfTest(driver, 0, SelfTestCommand::Abort), SelfTestStart::Started);
    form.ShowDrive(0);
    EXPECT_EQ(form.State().Label12.ToolTip, failedRead);
}

} // namespace
