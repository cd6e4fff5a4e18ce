// QUILLARO_DRIVE_SET puts a drive set under the machine's back end.

#include "DiskBackend.h"
#include "ScratchFolder.h"
#include "Win32Disk.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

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

class DriveSetEnvironmentTest : public testing::Test {
protected:
    void TearDown() override { unsetenv("QUILLARO_DRIVE_SET"); }
};

TEST_F(DriveSetEnvironmentTest, NamedDriveSetStandsInForTheMachine)
{
    setenv("QUILLARO_DRIVE_SET", QUILLARO_REAL_DRIVES_SET, 1);
    EXPECT_TRUE(OpensPrimaryMaster(*platform::MachineDiskBackend()));
}

TEST_F(DriveSetEnvironmentTest, UnsetOrEmptyMeansNoDevices)
{
    unsetenv("QUILLARO_DRIVE_SET");
    EXPECT_FALSE(OpensPrimaryMaster(*platform::MachineDiskBackend()));
    setenv("QUILLARO_DRIVE_SET", "", 1);
    EXPECT_FALSE(OpensPrimaryMaster(*platform::MachineDiskBackend()));
}

// Whoever names a drive set asked for a simulation: an unusable file leaves them with no
// drives, as the message says, never with the machine's own disks.
TEST_F(DriveSetEnvironmentTest, BadFileIsReportedAndNoDrivesAreServed)
{
    const testsupport::ScratchFolder scratch;
    const fs::path bad = scratch.path() / "bad.driveset";
    std::ofstream(bad) << "[Primary Master]\npresent\nsparkles\n";
    for (const fs::path& file : {bad, scratch.path() / "missing.driveset", scratch.path()}) {
        setenv("QUILLARO_DRIVE_SET", file.c_str(), 1);
        testing::internal::CaptureStderr();
        const auto backend = platform::MachineDiskBackend();
        const std::string printed = testing::internal::GetCapturedStderr();

        auto* simulated = dynamic_cast<platform::sim::SimulatedDriver*>(backend.get());
        ASSERT_NE(simulated, nullptr) << file << " put the machine's disks in place";
        EXPECT_EQ(simulated->Drives(), platform::sim::DriveSet{}) << file;
        EXPECT_TRUE(printed.starts_with("QUILLARO_DRIVE_SET: " + file.string() + ":")) << printed;
        EXPECT_TRUE(printed.ends_with("No drives will be found.\n")) << printed;
    }
    testing::internal::CaptureStderr();
    setenv("QUILLARO_DRIVE_SET", bad.c_str(), 1);
    EXPECT_FALSE(OpensPrimaryMaster(*platform::MachineDiskBackend()));
    EXPECT_NE(testing::internal::GetCapturedStderr().find(bad.string() +
                                                          ":3: unknown setting 'sparkles'"),
              std::string::npos);
}

} // namespace
