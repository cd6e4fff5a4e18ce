// QUILLARO_DRIVE_SET puts a drive set under the machine's back end.

#include "DiskBackend.h"
#include "ScratchFolder.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

namespace fs = std::filesystem;

platform::sim::SimulatedDriver* Simulated(platform::DiskBackend& backend)
{
    return dynamic_cast<platform::sim::SimulatedDriver*>(&backend);
}

// Whether the back end opens the NT device of the first position.
bool OpensPrimaryMaster(platform::DiskBackend& backend)
{
    const HANDLE handle = backend.CreateFileA("\\\\.\\PhysicalDrive0", GENERIC_READ | GENERIC_WRITE,
                                              3, OPEN_EXISTING);
    if (handle == INVALID_HANDLE_VALUE)
        return false;
    backend.CloseHandle(handle);
    return true;
}

platform::ProgramEnvironment WithDriveSet(std::optional<std::string> driveSet)
{
    platform::ProgramEnvironment environment;
    environment.DriveSet = std::move(driveSet);
    return environment;
}

TEST(DriveSetEnvironmentTest, NamedDriveSetStandsInForTheMachine)
{
    const auto backend = platform::MachineDiskBackend(WithDriveSet(QUILLARO_REAL_DRIVES_SET));
    EXPECT_NE(Simulated(*backend), nullptr);
    EXPECT_TRUE(OpensPrimaryMaster(*backend));
}

// The machine's own disks, whatever this machine has.
TEST(DriveSetEnvironmentTest, UnsetOrEmptyMeansTheMachinesOwnBackEnd)
{
    for (const std::optional<std::string>& value : {std::optional<std::string>(), {""}})
        EXPECT_EQ(Simulated(*platform::MachineDiskBackend(WithDriveSet(value))), nullptr);
}

// Whoever names a drive set asked for a simulation: an unusable file leaves them with no
// drives, as the message says, never with the machine's own disks.
TEST(DriveSetEnvironmentTest, BadFileIsReportedAndNoDrivesAreServed)
{
    const testsupport::ScratchFolder scratch;
    const fs::path bad = scratch.path() / "bad.driveset";
    testsupport::WriteFile(bad, "[Primary Master]\npresent\nsparkles\n");
    for (const fs::path& file : {bad, scratch.path() / "missing.driveset", scratch.path()}) {
        testing::internal::CaptureStderr();
        const auto backend = platform::MachineDiskBackend(WithDriveSet(file.string()));
        const std::string printed = testing::internal::GetCapturedStderr();

        auto* simulated = Simulated(*backend);
        ASSERT_NE(simulated, nullptr) << file << " put the machine's disks in place";
        EXPECT_EQ(simulated->Drives(), platform::sim::DriveSet{}) << file;
        EXPECT_TRUE(printed.starts_with("QUILLARO_DRIVE_SET: " + file.string() + ":")) << printed;
        EXPECT_TRUE(printed.ends_with("No drives will be found.\n")) << printed;
    }
    testing::internal::CaptureStderr();
    EXPECT_FALSE(OpensPrimaryMaster(*platform::MachineDiskBackend(WithDriveSet(bad.string()))));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(bad.string() +
                                                          ":3: unknown setting 'sparkles'"),
              std::string::npos);
}

} // namespace
