// Every way a read can fail, and what the report says then.

#include "SimulatedDriveFixture.h"
#include "mSMARTCall.h"

#include <functional>
#include <string>

namespace {

using platform::sim::SimulatedPosition;
using test_support::Drive;

// Each case breaks one part of a working drive at slot 1 on NT or 9x, reads it, and checks the
// report for its Outcome. Whatever the outcome, the handles opened must all be closed again.
// NotInstalled cases expect an empty report. The other outcomes show that the read keeps going
// after a failed identify or failed threshold step, and keeps the identify texts when the value
// table fails. Further tests repeat failed reads many times, use positions outside 0 to 3, and
// read the machine's own backend with no drives.
constexpr DWORD kNt = VER_PLATFORM_WIN32_NT;
constexpr DWORD k9x = VER_PLATFORM_WIN32_WINDOWS;

enum class Outcome { NotInstalled, NoIdentify, NoAttributes, NoThresholds };

struct FailureCase {
    std::string name;
    DWORD platformId;
    std::function<void(SimulatedPosition&)> breakDrive;
    Outcome outcome;
};

// Two attributes with thresholds, so each outcome can show which parts survive.
SimulatedPosition WorkingDrive()
{
    return Drive(test_support::IdentifySector({.model = "MODEL", .serial = "SERIAL"}),
                 test_support::ValuesSector({{1, 100, 99}, {9, 98, 97}}),
                 test_support::ThresholdsSector({{1, 50}, {9, 20}}));
}

// gtest prints the case by name alone, not the std::function inside it.
void PrintTo(const FailureCase& failure, std::ostream* out)
{
    *out << failure.name;
}

class ReadDriveFailures : public SimulatedDriveTest,
                          public testing::WithParamInterface<FailureCase> {};

TEST_P(ReadDriveFailures, ReportsTheFailureAndLeavesNoHandleOpen)
{
    const FailureCase& c = GetParam();
    constexpr int kSlot = 1;
    SimulatedPosition drive = WorkingDrive();
    c.breakDrive(drive);
    auto& driver = Use(test_support::SetWith(kSlot, drive, c.platformId));

    const DriveReport report = ReadDrive(Driver(), kSlot);

    switch (c.outcome) {
    case Outcome::NotInstalled:
        EXPECT_EQ(report, DriveReport{});
        break;
    // A refused identify empties texts and geometry, yet both attributes are still counted.
    case Outcome::NoIdentify:
        EXPECT_EQ(report.Kind, DriveKind::IdeDrive);
        EXPECT_EQ(report.Model, "");
        EXPECT_EQ(report.Firmware, "");
        EXPECT_EQ(report.SerialNumber, "");
        EXPECT_EQ(report.Cylinders, 0);
        EXPECT_EQ(report.Heads, 0);
        EXPECT_EQ(report.SectorsPerTrack, 0);
        EXPECT_EQ(report.AttributeCount, 2);
        break;
    case Outcome::NoAttributes:
        EXPECT_EQ(report.Kind, DriveKind::IdeDrive);
        EXPECT_EQ(report.Model.substr(0, 5), "MODEL");
        EXPECT_EQ(report.AttributeCount, 0);
        EXPECT_TRUE(report.Attributes.empty());
        break;
    // Values read without thresholds keep their own values, and every threshold stays 0.
    case Outcome::NoThresholds:
        ASSERT_EQ(report.Attributes.size(), 2u);
        EXPECT_EQ(report.Attributes[0].Threshold, 0);
        EXPECT_EQ(report.Attributes[1].Threshold, 0);
        EXPECT_EQ(report.Attributes[1].CurrentValue, 98);
        break;
    }
    // Both checks together require that every handle opened was closed and none is left open.
    EXPECT_EQ(driver.OpenHandles(), 0);
    EXPECT_EQ(driver.HandlesOpened(), driver.HandlesClosed());
}

// Every failure up to and including enable, even on an ATAPI drive under 9x, gives NotInstalled.
// Only a failure after enable leaves a partial report.
INSTANTIATE_TEST_SUITE_P(
    EveryRow, ReadDriveFailures,
    testing::Values(
        FailureCase{"CannotOpen", kNt, [](auto& d) { d.cannotOpen = true; }, Outcome::NotInstalled},
        FailureCase{"SmartVsdAbsent", k9x, [](auto& d) { d.cannotOpen = true; },
                    Outcome::NotInstalled},
        FailureCase{"NoSuchPhysicalDrive", kNt, [](auto& d) { d.present = false; },
                    Outcome::NotInstalled},
        FailureCase{"VersionQueryFails", kNt, [](auto& d) { d.versionQueryFails = true; },
                    Outcome::NotInstalled},
        FailureCase{"PresenceBitClear", k9x, [](auto& d) { d.present = false; },
                    Outcome::NotInstalled},
        FailureCase{"EnableRefused", kNt, [](auto& d) { d.enableRefused = true; },
                    Outcome::NotInstalled},
        FailureCase{"AtapiEnableRefused", k9x,
                    [](auto& d) {
                        d.atapi = true;
                        d.enableRefused = true;
                    },
                    Outcome::NotInstalled},
        FailureCase{"IdentifyRefused", kNt, [](auto& d) { d.identifyRefused = true; },
                    Outcome::NoIdentify},
        FailureCase{"ValuesRefused", k9x, [](auto& d) { d.valuesRefused = true; },
                    Outcome::NoAttributes},
        FailureCase{"ThresholdsRefused", kNt, [](auto& d) { d.thresholdsRefused = true; },
                    Outcome::NoThresholds}),
    [](const auto& test) { return test.param.name; });

using ReadDriveHandles = SimulatedDriveTest;

TEST_F(ReadDriveHandles, RepeatedFailedReadsLeaveNoHandleBehind)
{
    platform::sim::DriveSet set;
    set.platformId = k9x; // SMARTVSD opens for every position, present or not
    set.positions[0] = WorkingDrive();
    set.positions[0].enableRefused = true;
    auto& driver = Use(set);

    // 50 rounds of 3 slots make the 150 opens counted below. Slots 1 and 3 have no drive set and
    // still open on 9x.
    for (int round = 0; round < 50; ++round)
        for (DriveSlot slot : {0, 1, 3})
            EXPECT_EQ(ReadDrive(Driver(), slot).Kind, DriveKind::NotInstalled);

    EXPECT_EQ(driver.HandlesOpened(), 150);
    EXPECT_EQ(driver.OpenHandles(), 0);
}

TEST_F(ReadDriveHandles, PositionOutsideZeroToThreeSendsNothing)
{
    // Slots outside 0 to 3 are rejected before any request, so the driver records none and the
    // report is empty.
    auto& driver = Use(test_support::SetWith(0, WorkingDrive()));
    EXPECT_EQ(ReadDrive(Driver(), 4), DriveReport{});
    EXPECT_EQ(ReadDrive(Driver(), -1), DriveReport{});
    EXPECT_TRUE(driver.Requests().empty());
}

TEST(ReadDriveWithoutDevices, EveryPositionIsNotInstalled)
{
    // The machine's own back end, not a simulated one.
    const auto machine = platform::MachineDiskBackend({});
    for (DriveSlot slot = 0; slot < 4; ++slot)
        EXPECT_EQ(ReadDrive(*machine, slot), DriveReport{});
}

} // namespace
