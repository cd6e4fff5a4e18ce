// QUILLARO_DRIVE_SET puts a drive set under the machine's back end.

#include "DiskBackend.h"
#include "Win32Disk.h"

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

TEST_F(DriveSetEnvironmentTest, BadFileIsReportedAndNoDevicesAreServed)
{
    const fs::path bad = fs::temp_directory_path() / "quillaro-env-bad.driveset";
    std::ofstream(bad) << "[Primary Master]\npresent\nsparkles\n";
    setenv("QUILLARO_DRIVE_SET", bad.c_str(), 1);

    testing::internal::CaptureStderr();
    const auto backend = platform::MachineDiskBackend();
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(OpensPrimaryMaster(*backend));
    EXPECT_NE(printed.find(bad.string() + ":3: unknown setting 'sparkles'"), std::string::npos)
        << printed;
    fs::remove(bad);
}

} // namespace
