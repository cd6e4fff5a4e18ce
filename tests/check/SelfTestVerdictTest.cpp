// What a drive's self-test log adds to the check's verdict, over hand-built logs (newest first).

#include "DriveCheck.h"
#include "DriveVerdict.h"

#include "DriverCallTranslation.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

using Type = SelfTestType;
using Result = SelfTestResult;

// Builds one log entry. The LBA stays empty unless it is given, as for passes and for an NVMe
// failure, so a reason names an LBA only when the entry carries one.
SelfTestEntry Entry(Type type, Result result, std::uint64_t hours,
                    std::optional<std::uint64_t> lba = std::nullopt)
{
    SelfTestEntry entry;
    entry.type = type;
    entry.result = result;
    entry.powerOnHours = hours;
    entry.failingLba = lba;
    return entry;
}

// The log runs newest first. When the newest completed test failed, the result is Critical and the
// reason has no hours. An older failure with no clearing pass since is a Warning that names its
// hours. For example, with {shortPassed, shortFailed, extendedFailed}, the short pass at 1300
// hours clears the short failure at 1200 but not the extended failure at 900, so the reason names
// LBA 123456789 at 900 hours.
TEST(SelfTestVerdict, TheNewestCompletedTestAndTheFailuresNoLaterPassCleared)
{
    struct Case {
        const char* what;
        std::vector<SelfTestEntry> newestFirst;
        CheckStatus status;
        // A null reason means the verdict's Reasons are expected to stay empty.
        const char* reason; // none when the log adds nothing
    };
    // The fixtures' hours are ordered so that each case's newest-first order also runs from later
    // to earlier power-on hours.
    const SelfTestEntry shortFailed = Entry(Type::Short, Result::Failed, 1200, 5678);
    const SelfTestEntry extendedFailed = Entry(Type::Extended, Result::Failed, 900, 123456789);
    const SelfTestEntry shortPassed = Entry(Type::Short, Result::Passed, 1300);
    const SelfTestEntry extendedPassed = Entry(Type::Extended, Result::Passed, 1400);
    const SelfTestEntry conveyancePassed = Entry(Type::Conveyance, Result::Passed, 1350);
    // The table covers, in order: empty and passing logs, a newest failure, entries that do not
    // count as a completed test, clearing by a later pass, and a failure that still stands.
    for (const Case& c : std::vector<Case>{
             {"an empty log", {}, CheckStatus::Ok, nullptr},
             {"a pass", {shortPassed}, CheckStatus::Ok, nullptr},
             {"the newest failed, naming its LBA",
              {shortFailed, shortPassed},
              CheckStatus::Critical,
              "short self-test failed, LBA 5678"},
             {"the newest failed without an LBA (an NVMe drive's failed segment)",
              {Entry(Type::Extended, Result::Failed, 7)},
              CheckStatus::Critical,
              "extended self-test failed"},
             {"a test running, aborted or interrupted since the failure",
              {Entry(Type::Short, Result::InProgress, 1301),
               Entry(Type::Extended, Result::AbortedByHost, 1300),
               Entry(Type::Short, Result::Interrupted, 1250), shortFailed},
              CheckStatus::Critical,
              "short self-test failed, LBA 5678"},
             {"aborted, interrupted and reserved results only",
              {Entry(Type::Short, Result::AbortedByHost, 3),
               Entry(Type::Short, Result::Interrupted, 2), Entry(Type::Other, Result::Unknown, 1)},
              CheckStatus::Ok,
              nullptr},
             {"a later pass of the same kind clears a failure",
              {shortPassed, shortFailed},
              CheckStatus::Ok,
              nullptr},
             {"a later extended pass clears any failure",
              {extendedPassed, shortFailed, extendedFailed},
              CheckStatus::Ok,
              nullptr},
             {"a short pass does not clear an extended failure",
              {shortPassed, extendedFailed},
              CheckStatus::Warning,
              "extended self-test failed, LBA 123456789 at 900 hours, no extended test passed "
              "since"},
             {"nor does another kind's pass clear a short failure",
              {conveyancePassed, shortFailed},
              CheckStatus::Warning,
              "short self-test failed, LBA 5678 at 1200 hours, no short or extended test passed "
              "since"},
             {"the failure that stands after a cleared one",
              {shortPassed, shortFailed, extendedFailed},
              CheckStatus::Warning,
              "extended self-test failed, LBA 123456789 at 900 hours, no extended test passed "
              "since"},
         }) {
        // Names the case, so that a failed expectation shows which row of the table broke.
        SCOPED_TRACE(c.what);
        // The verdict starts default-constructed, so the expected status and reasons are exactly
        // what the log adds on its own.
        Verdict verdict;
        // The braces wrap the entries into a SelfTestLog. JudgeSelfTestLog changes the given
        // verdict in place and returns nothing.
        JudgeSelfTestLog({c.newestFirst}, verdict);
        EXPECT_EQ(verdict.Status, c.status);
        // Every case here expects at most one reason from the log, whatever the number of failed
        // entries.
        EXPECT_EQ(verdict.Reasons,
                  c.reason ? std::vector<std::string>{c.reason} : std::vector<std::string>{});
    }
}

// The log's finding joins the drive's other findings: a critical one outranks a warning, and a
// warning does not lower a critical verdict.
TEST(SelfTestVerdict, JoinsTheDrivesOtherFindings)
{
    // failedNow's newest completed test failed, so it is a Critical finding. In failedBefore, only
    // a short pass follows the extended failure, so it is a Warning finding.
    const SelfTestLog failedNow{{Entry(Type::Short, Result::Failed, 10, 99)}};
    const SelfTestLog failedBefore{
        {Entry(Type::Short, Result::Passed, 12), Entry(Type::Extended, Result::Failed, 10, 99)}};
    // A Warning verdict that already has a reason. The Critical finding raises the status and is
    // appended after the existing reason.
    Verdict warned{CheckStatus::Warning, {"1 pending sector"}};
    JudgeSelfTestLog(failedNow, warned);
    EXPECT_EQ(warned.Status, CheckStatus::Critical);
    EXPECT_EQ(warned.Reasons,
              (std::vector<std::string>{"1 pending sector", "short self-test failed, LBA 99"}));

    // A Critical verdict stays Critical when the log adds only a Warning, but the log's reason is
    // still added, which makes two.
    Verdict failing{CheckStatus::Critical, {"the drive reports FAILING"}};
    JudgeSelfTestLog(failedBefore, failing);
    EXPECT_EQ(failing.Status, CheckStatus::Critical);
    EXPECT_EQ(failing.Reasons.size(), 2u);
}

// The check reads a drive's self-tests only when it reads the drive: one left in standby gets
// no SMART READ DATA nor READ LOG, which could spin it up.
TEST(SelfTestVerdict, ASleepingDrivesLogIsNotRead)
{
    // Uses the same simulated drive set that the self-test run tests use.
    platform::sim::DriveSet set = platform::sim::LoadDriveSet(QUILLARO_SELF_TESTS_SET);
    set.positions[0].standby = true; // its newest test failed: the check would say so awake
    platform::sim::SimulatedDriver drives(set);
    const std::vector<DriveCheck> checks = CheckDrives(drives, {}, nullptr);
    ASSERT_EQ(checks.size(), 4u);
    EXPECT_TRUE(checks[0].Asleep);
    EXPECT_FALSE(checks[0].SelfTests);
    EXPECT_EQ(checks[0].Judged.Status, CheckStatus::Ok);
    int logsRead = 0;
    // Skips any request that is not ATA, and skips the power-mode query, since that query is how
    // the check learns a drive is in standby. Every ATA request left must be for another drive
    // than 0.
    for (const platform::sim::DriverRequest& request : drives.Requests()) {
        const auto call = platform::disk::RequestOfCall(request.controlCode, request.input.data(),
                                                        request.inputLength);
        if (!call || platform::disk::RowOf(call->request).family != platform::disk::Family::Ata ||
            call->request == platform::disk::DiskRequest::PowerMode)
            continue;
        EXPECT_NE(call->driveNumber, 0) << static_cast<int>(call->request);
        // Adding the comparison counts one for each self-test log read, since true converts to 1.
        logsRead += call->request == platform::disk::DiskRequest::ReadSelfTestLog;
    }
    EXPECT_EQ(logsRead, 1); // Primary Slave's, the other ATA drive
}

// The self-test log comes with the drive's one read: each of the four drives is opened once and
// asked SMART READ DATA (or the NVMe identify query) once, and the log once where it keeps one.
TEST(SelfTestVerdict, TheLogComesWithTheDrivesOneRead)
{
    // Without standby, each of the four drives in the set is read whole.
    platform::sim::SimulatedDriver drives(platform::sim::LoadDriveSet(QUILLARO_SELF_TESTS_SET));
    const std::vector<DriveCheck> checks = CheckDrives(drives, {}, nullptr);
    ASSERT_EQ(checks.size(), 4u);
    // Both ATA and NVMe drives have to yield a parsed log, not just a self-test capability.
    for (const DriveCheck& check : checks)
        EXPECT_TRUE(check.SelfTests && check.SelfTests->log) << check.Position;
    int opens = 0;
    std::map<platform::disk::DiskRequest, int> asked;
    for (const platform::sim::DriverRequest& request : drives.Requests()) {
        // Opens are counted only when CreateFile succeeded. A failed open is ignored, so the count
        // of 4 means four successful opens.
        if (request.call == platform::sim::DriverRequest::Call::CreateFile) {
            opens += request.result ? 1 : 0;
            continue;
        }
        // Requests that RequestOfCall cannot translate are left uncounted.
        if (const auto call = platform::disk::RequestOfCall(
                request.controlCode, request.input.data(), request.inputLength))
            ++asked[call->request];
    }
    EXPECT_EQ(opens, 4);
    using platform::disk::DiskRequest;
    // Two ATA drives and two NVMe drives, each asked once. A second query to any drive would raise
    // these counts above 2.
    EXPECT_EQ(asked[DiskRequest::ReadSmartData], 2);
    EXPECT_EQ(asked[DiskRequest::NvmeIdentify], 2);
    EXPECT_EQ(asked[DiskRequest::ReadSelfTestLog], 2);
    EXPECT_EQ(asked[DiskRequest::NvmeSelfTestLog], 2);
}

} // namespace
