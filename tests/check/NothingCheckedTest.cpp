// What the check says when it reads no drive: the back end's own reason, the one the dump tool
// and the window show, else that there is no drive.

#include "DriveCheck.h"

#include "DeniedDisks.h"
#include "ServiceDiskBackend.h"
#include "ServiceFallbackBackend.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(NothingChecked, WithoutRightsOrServiceTheReasonIsTheDiskServices)
{
    platform::diskservice::ServiceFallbackBackend disks(
        std::make_unique<test_support::DeniedDisks>(),
        std::make_unique<platform::diskservice::ServiceDiskBackend>([](DWORD& error) {
            error = ERROR_FILE_NOT_FOUND; // no service installed
            return std::unique_ptr<platform::diskservice::ServiceConnection>();
        }));
    EXPECT_TRUE(CheckDrives(disks, {}, nullptr).empty());
    EXPECT_EQ(NothingCheckedReason(disks),
              "needs administrator rights or the Quillaro disk service");
}

TEST(NothingChecked, AnEmptyMachineHasNoDrive)
{
    platform::sim::SimulatedDriver disks({}, platform::sim::SimulatedDriver::Log::Discard);
    EXPECT_TRUE(CheckDrives(disks, {}, nullptr).empty());
    EXPECT_EQ(NothingCheckedReason(disks), "no drive at any of the four positions");
}

} // namespace
