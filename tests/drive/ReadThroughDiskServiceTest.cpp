// A drive read through the disk service, as a Windows program without administrator rights
// makes it: every recorded drive and every failure reads as it does on the driver itself, and
// the program falls back to the service only where the system's own driver fails it.

#include "DeniedDisks.h"
#include "InProcessDiskService.h"
#include "ServiceDiskBackend.h"
#include "ServiceFallbackBackend.h"
#include "SimulatedDriveFixture.h"
#include "mSMARTCall.h"
#include "sim/DriveSet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

using platform::diskservice::kNeedsRightsProblem;
using platform::diskservice::ServiceConnection;
using platform::diskservice::ServiceDiskBackend;
using platform::diskservice::ServiceFallbackBackend;
using test_support::DeniedDisks;

namespace {

platform::sim::DriveSet WithFailures()
{
    platform::sim::DriveSet drives;
    const Sector identify = test_support::IdentifySector({.model = "FAILING"});
    for (auto& position : drives.positions)
        position = test_support::Drive(identify, {}, {});
    drives.positions[0].valuesRefused = true;
    drives.positions[1].thresholdsRefused = true;
    drives.positions[2].enableRefused = true;
    drives.positions[3].atapi = true;
    return drives;
}

// NVMe drives whose driver refuses one query or the other, beside the recorded NVMe drives.
platform::sim::DriveSet NvmeWithFailures()
{
    platform::sim::DriveSet drives = platform::sim::LoadDriveSet(QUILLARO_NVME_SET);
    drives.positions[1].healthLogRefused = true;
    drives.positions[2].nvmeIdentifyRefused = true;
    return drives;
}

bool SentAnAtaCommand(const platform::sim::SimulatedDriver& driver)
{
    return std::ranges::any_of(driver.Requests(), [](const platform::sim::DriverRequest& r) {
        return r.call == platform::sim::DriverRequest::Call::DeviceIoControl &&
               (r.controlCode == SMART_SEND_DRIVE_COMMAND || r.controlCode == SMART_RCV_DRIVE_DATA);
    });
}

} // namespace

// Each set is given to two separate simulated drivers, one read directly and one behind the
// in-process service, so neither one's request log or open handles show up in the other's checks.
TEST(ReadThroughDiskService, ReadsEveryDriveAsTheDriverItself)
{
    for (const auto& set : {platform::sim::LoadDriveSet(QUILLARO_REAL_DRIVES_SET), WithFailures(),
                            platform::sim::LoadDriveSet(QUILLARO_NVME_SET), NvmeWithFailures()}) {
        platform::sim::SimulatedDriver direct(set);
        platform::sim::SimulatedDriver served(set);
        test_support::InProcessDiskService service(served);
        ServiceDiskBackend program(service.Connector());
        // The sets have four positions; a report that differs from the direct read is reported
        // with its position.
        for (DriveSlot slot = 0; slot < 4; ++slot) {
            // Clearing the log before each slot means SentAnAtaCommand below sees only the
            // requests this one read sent to the served driver.
            served.ClearRequests();
            const DriveReport report = ReadDrive(program, slot);
            EXPECT_EQ(report, ReadDrive(direct, slot)) << "position " << slot;
            // An NVMe disk gets no ATA command through the service either, SMART ENABLE above all.
            if (set.positions[static_cast<std::size_t>(slot)].nvme) {
                EXPECT_FALSE(SentAnAtaCommand(served)) << "position " << slot;
            }
        }
        // The checks run once per set, after all four slots: no read noted an access problem, and
        // every handle the service opened on the served driver was closed again.
        EXPECT_EQ(program.Notes().AccessProblem, "");
        EXPECT_EQ(served.OpenHandles(), 0);
    }
}

// DeniedDisks stands as the system's own backend, so the fallback has to go to the service for the
// drive.
TEST(ReadThroughDiskService, AStandardUserReadsAnNvmeDriveThroughTheService)
{
    const platform::sim::DriveSet drives = platform::sim::LoadDriveSet(QUILLARO_NVME_SET);
    platform::sim::SimulatedDriver direct(drives);
    platform::sim::SimulatedDriver served(drives);
    test_support::InProcessDiskService service(served);
    ServiceFallbackBackend program(std::make_unique<DeniedDisks>(),
                                   std::make_unique<ServiceDiskBackend>(service.Connector()));
    const DriveReport report = ReadDrive(program, 0);
    EXPECT_EQ(report.Kind, DriveKind::NvmeDrive);
    ASSERT_TRUE(report.Health);
    EXPECT_EQ(report, ReadDrive(direct, 0));
    // The version query, then the two NVMe queries, each a request of its own.
    const std::vector<std::vector<std::uint8_t>> asked{{0, 5}, {0, 6}, {0, 7}};
    // The whole list is compared, so an extra message (a second version query, or any ATA command)
    // fails the check just as a missing one would.
    EXPECT_EQ(service.messages, asked);
    EXPECT_EQ(program.Notes().AccessProblem, "");
}

TEST(ReadThroughDiskService, FallsBackToTheServiceOnlyWhereTheSystemFails)
{
    const platform::sim::DriveSet drives = WithFailures();
    // The copy shares every drive with the plain set; only the failing version query differs, so a
    // read through either can be compared with the same expected report.
    platform::sim::DriveSet wine = drives; // Wine opens its disks but answers no version query
    for (auto& position : wine.positions)
        position.versionQueryFails = true;
    platform::sim::SimulatedDriver direct(drives);
    // Position 1 is the drive whose thresholds are refused, read directly; every case that reads a
    // drive must match it field for field.
    const DriveReport expected = ReadDrive(direct, 1);

    // The system backend is a factory so each case builds a fresh one; serviceAsked says whether
    // the service should get any message, and problem is expected both as the overall note and as
    // position 1's own.
    struct Case {
        const char* what;
        std::function<std::unique_ptr<platform::DiskBackend>()> system;
        bool serviceRunning;
        bool serviceAsked;
        DriveKind kind;
        std::string_view problem;
    };
    // The elevated driver answers, so the service is never asked. DeniedDisks and the Wine driver
    // both fall back to a running service. With no service, only the denied case notes
    // kNeedsRightsProblem; the Wine driver's failure leaves the note empty.
    const Case cases[] = {
        {"elevated", [&] { return std::make_unique<platform::sim::SimulatedDriver>(drives); }, true,
         false, DriveKind::IdeDrive, ""},
        {"not elevated", [] { return std::make_unique<DeniedDisks>(); }, true, true,
         DriveKind::IdeDrive, ""},
        {"a driver without the version query",
         [&] { return std::make_unique<platform::sim::SimulatedDriver>(wine); }, true, true,
         DriveKind::IdeDrive, ""},
        {"not elevated, no service", [] { return std::make_unique<DeniedDisks>(); }, false, false,
         DriveKind::NotInstalled, kNeedsRightsProblem},
        {"a driver without the version query, no service",
         [&] { return std::make_unique<platform::sim::SimulatedDriver>(wine); }, false, false,
         DriveKind::NotInstalled, ""},
    };
    for (const Case& c : cases) {
        platform::sim::SimulatedDriver served(drives);
        test_support::InProcessDiskService service(served);
        // A stopped service lets the cases without a service run with the same connector.
        service.running = c.serviceRunning;
        ServiceFallbackBackend program(c.system(),
                                       std::make_unique<ServiceDiskBackend>(service.Connector()));
        const DriveReport report = ReadDrive(program, 1);
        EXPECT_EQ(report.Kind, c.kind) << c.what;
        // A drive that was not read has no report worth comparing, so only its kind is checked.
        if (c.kind != DriveKind::NotInstalled) {
            EXPECT_EQ(report, expected) << c.what;
        }
        EXPECT_EQ(!service.messages.empty(), c.serviceAsked) << c.what;
        EXPECT_EQ(program.Notes().AccessProblem, c.problem) << c.what;
        EXPECT_EQ(program.Notes().At(1).AccessProblem, c.problem) << c.what;
    }
}

// A service busy with other programs is no failing drive: the read says the service was busy.
TEST(ReadThroughDiskService, ABusyServiceIsSaidToBeBusy)
{
    // The connector sets ERROR_PIPE_BUSY and returns no connection, as a pipe taken by other
    // programs would; no service or driver is needed for this.
    ServiceDiskBackend program([](DWORD& error) -> std::unique_ptr<ServiceConnection> {
        error = ERROR_PIPE_BUSY;
        return nullptr;
    });
    EXPECT_EQ(ReadDrive(program, 0).Kind, DriveKind::NotInstalled);
    EXPECT_EQ(program.Notes().At(0).AccessProblem,
              "the Quillaro disk service is busy with other programs; the drive was not read "
              "this time");
}

TEST(ReadThroughDiskService, AServiceFromBeforeTheNvmeQueriesSaysSo)
{
    platform::sim::SimulatedDriver served(platform::sim::LoadDriveSet(QUILLARO_NVME_SET));
    test_support::InProcessDiskService service(served);
    // These are the request codes the NVMe read sent as its two queries in the earlier test; the
    // service now answers both as unknown.
    service.unknownRequests = {6, 7};
    ServiceFallbackBackend program(std::make_unique<DeniedDisks>(),
                                   std::make_unique<ServiceDiskBackend>(service.Connector()));
    EXPECT_EQ(ReadDrive(program, 0).Kind, DriveKind::NotInstalled);
    // Only the identify query is named: the read stops at the first refusal and never sends the
    // health log query.
    const std::string refused = "the Quillaro disk service refused the NVMe identify query; is it "
                                "of another version?";
    EXPECT_EQ(program.Notes().AccessProblem, refused);
    // The refusal ends the connection: the disk is sent nothing more, SMART ENABLE least of all.
    EXPECT_FALSE(SentAnAtaCommand(served));
    // Its ATA drive still reads, and the refusal stays the NVMe drive's alone.
    EXPECT_EQ(ReadDrive(program, 3).Kind, DriveKind::IdeDrive);
    EXPECT_EQ(program.Notes().At(0).AccessProblem, refused);
    EXPECT_EQ(program.Notes().At(3).AccessProblem, "");

    // Once the codes are known again, the same backend reads position 0 and clears its note
    // without being rebuilt.
    service.unknownRequests.clear(); // the service updated meanwhile
    EXPECT_EQ(ReadDrive(program, 0).Kind, DriveKind::NvmeDrive);
    EXPECT_EQ(program.Notes().At(0).AccessProblem, "");
}

TEST(ReadThroughDiskService, TheReasonLastsUntilADiskIsReachedAgain)
{
    // The service is stopped and the system denies every disk, so the first read can only note
    // that rights are needed.
    platform::sim::SimulatedDriver served(WithFailures());
    test_support::InProcessDiskService service(served);
    service.running = false;
    ServiceFallbackBackend program(std::make_unique<DeniedDisks>(),
                                   std::make_unique<ServiceDiskBackend>(service.Connector()));
    EXPECT_EQ(ReadDrive(program, 0).Kind, DriveKind::NotInstalled);
    EXPECT_EQ(program.Notes().AccessProblem, kNeedsRightsProblem);

    service.running = true; // the service installed meanwhile
    // Reading position 1 through the now running service clears the overall note and position 1's
    // own, but not position 0's.
    EXPECT_EQ(ReadDrive(program, 1).Kind, DriveKind::IdeDrive);
    EXPECT_EQ(program.Notes().AccessProblem, "");
    EXPECT_EQ(program.Notes().At(1).AccessProblem, "");
    EXPECT_EQ(program.Notes().At(0).AccessProblem, kNeedsRightsProblem)
        << "the position keeps its own until it is read again";
    // Only a new read of position 0 clears the note that position 0 kept.
    EXPECT_EQ(ReadDrive(program, 0).Kind, DriveKind::IdeDrive);
    EXPECT_EQ(program.Notes().At(0).AccessProblem, "");
}
