// QUILLARO_DRIVE_SET puts a drive set under the machine's back end.

#include "DiskBackend.h"
#include "ScratchFolder.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using testsupport::ScopedEnvironment;

constexpr const char* kVariable = "QUILLARO_DRIVE_SET";

bool IsSimulated(const platform::DiskBackend& backend)
{
    return dynamic_cast<const platform::sim::SimulatedDriver*>(&backend) != nullptr;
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

TEST(DriveSetEnvironmentTest, NamedDriveSetStandsInForTheMachine)
{
    const ScopedEnvironment driveSet(kVariable, QUILLARO_REAL_DRIVES_SET);
    const auto backend = platform::MachineDiskBackend();
    EXPECT_TRUE(IsSimulated(*backend));
    EXPECT_TRUE(OpensPrimaryMaster(*backend));
}

// The machine's own disks, whatever this machine has.
TEST(DriveSetEnvironmentTest, UnsetOrEmptyMeansTheMachinesOwnBackEnd)
{
    for (const std::optional<std::string>& value : {std::optional<std::string>(), {""}}) {
        const ScopedEnvironment driveSet(kVariable, value);
        EXPECT_FALSE(IsSimulated(*platform::MachineDiskBackend()));
    }
}

TEST(DriveSetEnvironmentTest, BadFileIsReportedAndTheMachinesOwnBackEndServes)
{
    const testsupport::ScratchFolder folder;
    const std::filesystem::path bad = folder.path() / "bad.driveset";
    testsupport::WriteFile(bad, "[Primary Master]\npresent\nsparkles\n");
    const ScopedEnvironment driveSet(kVariable, bad.string());

    testing::internal::CaptureStderr();
    const auto backend = platform::MachineDiskBackend();
    const std::string printed = testing::internal::GetCapturedStderr();

    EXPECT_FALSE(IsSimulated(*backend));
    EXPECT_NE(printed.find(bad.string() + ":3: unknown setting 'sparkles'"), std::string::npos)
        << printed;
}

} // namespace
