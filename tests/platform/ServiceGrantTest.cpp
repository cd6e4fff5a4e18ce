// Who may start or abort a self-test through the disk service, as a program's driver calls meet
// it: an elevated program opens the disk itself and its start goes to the driver; any other goes
// through the service, which makes the start's call only for a client it grants the right to
// change the drive, and otherwise fails the call with ERROR_ACCESS_DENIED, says why, and goes on
// serving the program's reads.

#include "DeniedDisks.h"
#include "DriverCallTranslation.h"
#include "InProcessDiskService.h"
#include "Sectors.h"
#include "ServiceDiskBackend.h"
#include "ServiceFallbackBackend.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>

using platform::disk::Access;
using platform::disk::DiskRequest;
using platform::diskservice::ServiceDiskBackend;
using platform::diskservice::ServiceFallbackBackend;

namespace {

platform::sim::DriveSet FourDrives()
{
    platform::sim::DriveSet drives;
    for (auto& position : drives.positions)
        position = test_support::Drive(test_support::IdentifySector({}), {}, {});
    return drives;
}

bool Called(const platform::sim::SimulatedDriver& driver, DWORD controlCode)
{
    return std::ranges::any_of(driver.Requests(), [&](const platform::sim::DriverRequest& r) {
        return r.call == platform::sim::DriverRequest::Call::DeviceIoControl &&
               r.controlCode == controlCode;
    });
}

// Makes `request`'s driver call on `program`'s disk at position 2, as the drive-access code does.
BOOL Call(platform::DiskBackend& program, HANDLE device, DiskRequest request)
{
    const platform::disk::DriverCall call = platform::disk::CallFor(request, 2);
    std::vector<BYTE> output(call.outputLength);
    DWORD returned = 0;
    return program.DeviceIoControl(device, call.controlCode, call.input.data(),
                                   static_cast<DWORD>(call.input.size()), output.data(),
                                   call.outputLength, returned);
}

} // namespace

TEST(ServiceGrant, OnlyAnElevatedProgramStartsASelfTest)
{
    const struct {
        DiskRequest request;
        DWORD controlCode;
        const char* problem;
    } kStarts[] = {
        {DiskRequest::StartShortSelfTest, 0x0007C084,
         "the start of a short self-test needs administrator rights"},
        {DiskRequest::NvmeStartExtendedSelfTest, 0x002DD3C0,
         "the start of an extended NVMe self-test needs administrator rights"},
        {DiskRequest::AbortSelfTest, 0x0007C084,
         "the abort of a self-test needs administrator rights"},
    };
    platform::sim::DriveSet wine = FourDrives(); // opens its disks, answers no version query
    for (auto& position : wine.positions)
        position.versionQueryFails = true;
    const struct {
        const char* who;
        std::function<std::unique_ptr<platform::DiskBackend>()> system;
        Access grantedByService;
        bool reachesSystem;
        bool reachesService;
    } kCallers[] = {
        {"an elevated program",
         [] { return std::make_unique<platform::sim::SimulatedDriver>(FourDrives()); },
         Access::Read, true, false},
        {"an elevated program on a driver without the version query",
         [&] { return std::make_unique<platform::sim::SimulatedDriver>(wine); },
         Access::ChangesDrive, false, true},
        {"a standard user", [] { return std::make_unique<test_support::DeniedDisks>(); },
         Access::Read, false, false},
        {"an administrator not elevated, on a driver without the version query",
         [&] { return std::make_unique<platform::sim::SimulatedDriver>(wine); }, Access::Read,
         false, false},
    };
    for (const auto& start : kStarts) {
        for (const auto& caller : kCallers) {
            const std::string what = std::string(caller.who) + ": " + start.problem;
            auto system = caller.system();
            auto* systemDriver = dynamic_cast<platform::sim::SimulatedDriver*>(system.get());
            platform::sim::SimulatedDriver served(FourDrives());
            test_support::InProcessDiskService service(served);
            service.granted = caller.grantedByService;
            ServiceFallbackBackend program(
                std::move(system), std::make_unique<ServiceDiskBackend>(service.Connector()));
            const HANDLE device =
                program.CreateFileA(R"(\\.\PhysicalDrive2)", GENERIC_READ | GENERIC_WRITE,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
            ASSERT_NE(device, INVALID_HANDLE_VALUE) << what;
            served.ClearRequests();
            const bool answered = Call(program, device, start.request) != FALSE;
            const bool refused = !caller.reachesSystem && !caller.reachesService;
            EXPECT_EQ(systemDriver != nullptr && Called(*systemDriver, start.controlCode),
                      caller.reachesSystem)
                << what;
            EXPECT_EQ(Called(served, start.controlCode), caller.reachesService) << what;
            if (refused) {
                EXPECT_FALSE(answered) << what;
                EXPECT_EQ(program.GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED)) << what;
                EXPECT_EQ(program.Notes().At(2).AccessProblem, start.problem) << what;
                EXPECT_EQ(program.Notes().AccessProblem, start.problem) << what;
                // The refusal leaves the connection to the program's reads.
                EXPECT_TRUE(Call(program, device, DiskRequest::Identify)) << what;
                EXPECT_EQ(service.messages.size(), 2u) << what;
            } else {
                EXPECT_EQ(program.Notes().At(2).AccessProblem, "") << what;
            }
            program.CloseHandle(device);
        }
    }
}
