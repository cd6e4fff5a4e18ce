/*
 * Builds a drive's verdict as a status plus reasons in words. AtaVerdict and NvmeVerdict each feed
 * a VerdictBuilder first with the drive's own readings, then with the run's findings: counters
 * that grew since the same drive's last run, and values that dropped. NvmeCounters makes the NVMe
 * counters under the keys that growth check looks up. JudgeSelfTestLog later reopens a finished
 * verdict in a builder to add at most one self-test finding.
 */
#include "DriveVerdict.h"

#include "AttributeState.h"
#include "SelfTestText.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>

namespace {

// The counts whose growth is a warning, and how a reason names them.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kGrowthNames{{
    {"5", "reallocated sectors"},
    {"187", "reported uncorrectable errors"},
    {"media errors", "media errors"},
    {"error log entries", "error-log entries"},
}};

class VerdictBuilder {
public:
    VerdictBuilder() = default;
    explicit VerdictBuilder(Verdict verdict) : verdict_(std::move(verdict)) {}

    void Add(CheckStatus status, std::string reason)
    {
        // A Critical always takes over; anything else sets the status only while it is Ok. Warning
        // then Critical gives Critical, Critical then Warning stays Critical, and an Unknown
        // verdict takes a Critical but not a Warning.
        if (status == CheckStatus::Critical || verdict_.Status == CheckStatus::Ok)
            verdict_.Status = status;
        verdict_.Reasons.push_back(std::move(reason));
    }

    void AddRunFindings(const RunFindings& run)
    {
        // Growth is weighed only against the same drive's last counters, and a key missing from
        // either map is passed over: "5" going from 8 to 12 gives "reallocated sectors grew from 8
        // to 12".
        if (run.Before != nullptr) {
            for (const auto& [key, name] : kGrowthNames) {
                const auto now = run.Now.find(std::string(key));
                const auto before = run.Before->find(std::string(key));
                if (now != run.Now.end() && before != run.Before->end() &&
                    now->second > before->second)
                    Add(CheckStatus::Warning, std::string(name) + " grew from " +
                                                  std::to_string(before->second) + " to " +
                                                  std::to_string(now->second));
            }
        }
        if (run.DroppedValues > 0)
            Add(CheckStatus::Warning, Counted(run.DroppedValues, "value", "values") + " dropped");
    }

    Verdict& Result() { return verdict_; }

    static std::string Counted(std::uint64_t count, std::string_view one, std::string_view many)
    {
        // "1 pending sector", "8 pending sectors".
        return std::to_string(count) + ' ' + std::string(count == 1 ? one : many);
    }

private:
    Verdict verdict_;
};

// smartd's default warnings: sectors the drive could not read and has not yet reallocated.
void AddUnreadableSectors(const JudgedAttribute& attribute, VerdictBuilder& verdict)
{
    const auto id = attribute.Record.Id;
    // Only attributes 197 and 198 with a raw count above 0 add a Warning.
    if ((id != 197 && id != 198) || attribute.RawCount == 0)
        return;
    verdict.Add(CheckStatus::Warning,
                id == 197 ? VerdictBuilder::Counted(attribute.RawCount, "pending sector",
                                                    "pending sectors")
                          : VerdictBuilder::Counted(attribute.RawCount,
                                                    "offline uncorrectable sector",
                                                    "offline uncorrectable sectors"));
}

std::string CriticalWarningText(std::uint8_t bits)
{
    char hex[8];
    // Two hex digits, so bits 5 read "critical warning 0x05"; the buffer holds those four
    // characters and the terminator.
    std::snprintf(hex, sizeof hex, "0x%02x", bits);
    return std::string("critical warning ") + hex;
}

bool Completed(const SelfTestEntry& entry)
{
    return entry.result == SelfTestResult::Passed || entry.result == SelfTestResult::Failed;
}

// Whether `later` passing shows that `failure` no longer stands.
bool Clears(const SelfTestEntry& later, const SelfTestEntry& failure)
{
    // A later pass clears a failure of its own type; an extended pass clears any.
    return later.result == SelfTestResult::Passed &&
           (later.type == failure.type || later.type == SelfTestType::Extended);
}

// "short self-test failed", with the first failing LBA when the drive names one.
std::string FailedTestText(const SelfTestEntry& failure)
{
    std::string text = SelfTestEntryTypeName(failure) + " self-test failed";
    if (failure.failingLba)
        text += ", LBA " + std::to_string(*failure.failingLba);
    return text;
}

// The tests whose pass would clear `failure`: "extended", "short or extended".
std::string ClearingTests(const SelfTestEntry& failure)
{
    if (failure.type == SelfTestType::Extended)
        return "extended";
    return std::string(SelfTestTypeName(failure.type)) + " or extended";
}

} // namespace

void JudgeSelfTestLog(const SelfTestLog& log, Verdict& verdict)
{
    const std::vector<SelfTestEntry>& entries = log.newestFirst;
    // Entries are newest first, so this is the newest passed or failed test; with none, the
    // verdict is left untouched.
    const auto newest = std::ranges::find_if(entries, Completed);
    if (newest == entries.end())
        return;
    // The verdict is moved into the builder so the escalation rule starts from its existing
    // status, and moved back at the end.
    VerdictBuilder judged(std::move(verdict));
    if (newest->result == SelfTestResult::Failed) {
        judged.Add(CheckStatus::Critical, FailedTestText(*newest));
    } else {
        // Only older entries can be failures left standing; each is checked against every newer
        // entry. Example: newest a short pass, then an extended failure at 1200 hours: the short
        // pass does not clear it, so the Warning ends "at 1200 hours, no extended test passed
        // since".
        for (auto failure = newest + 1; failure != entries.end(); ++failure) {
            if (failure->result != SelfTestResult::Failed ||
                std::any_of(entries.begin(), failure,
                            [&](const SelfTestEntry& later) { return Clears(later, *failure); }))
                continue;
            judged.Add(CheckStatus::Warning,
                       FailedTestText(*failure) + " at " + std::to_string(failure->powerOnHours) +
                           " hours, no " + ClearingTests(*failure) + " test passed since");
            break; // the newest standing failure says enough
        }
    }
    verdict = std::move(judged.Result());
}

Verdict AtaVerdict(DriveSelfAssessment selfAssessment, std::span<const JudgedAttribute> attributes,
                   const RunFindings& run)
{
    VerdictBuilder verdict;
    if (selfAssessment == DriveSelfAssessment::Failing)
        verdict.Add(CheckStatus::Critical, "the drive reports FAILING");
    for (const JudgedAttribute& attribute : attributes) {
        const AttributeState state =
            StateOf(attribute.Record, {attribute.NormalisedCounts, attribute.WorstCounts});
        const std::string kind(AttributeKindName(attribute.Record.StatusFlags));
        // A pre-fail attribute failing now is Critical, an old-age one only a Warning.
        if (state == AttributeState::FailingNow)
            verdict.Add(IsPreFailure(attribute.Record.StatusFlags) ? CheckStatus::Critical
                                                                   : CheckStatus::Warning,
                        std::string(attribute.Name) + " failing now (" + kind + ")");
        else if (state == AttributeState::FailedInPast)
            verdict.Add(CheckStatus::Warning,
                        std::string(attribute.Name) + " failed in the past (" + kind + ")");
        AddUnreadableSectors(attribute, verdict);
    }
    // Run findings come after the attributes, so their reasons follow the attribute reasons.
    verdict.AddRunFindings(run);
    Verdict& result = verdict.Result();
    result.SelfAssessment = selfAssessment;
    // When the drive gave no answer, the thresholds judged alone; OverallHealthy in DriveCheck.cpp
    // reads this flag.
    result.ByThresholdsAlone = selfAssessment == DriveSelfAssessment::NotAsked ||
                               selfAssessment == DriveSelfAssessment::Refused;
    return std::move(result);
}

Verdict NvmeVerdict(const std::optional<NvmeHealth>& health, const RunFindings& run)
{
    // No log: Unknown with one reason, and the run's findings are not weighed.
    if (!health)
        return {CheckStatus::Unknown, {"no health log"}};
    VerdictBuilder verdict;
    if (health->CriticalWarning != 0)
        verdict.Add(CheckStatus::Critical, CriticalWarningText(health->CriticalWarning));
    // For example, 103 gives "103 % of its rated endurance used".
    if (health->PercentageUsed >= 100)
        verdict.Add(CheckStatus::Warning,
                    std::to_string(health->PercentageUsed) + " % of its rated endurance used");
    verdict.AddRunFindings(run);
    return std::move(verdict.Result());
}

DriveCounters NvmeCounters(const NvmeHealth& health)
{
    // The keys match the NVMe entries of kGrowthNames.
    return {{"media errors", health.MediaErrors}, {"error log entries", health.ErrorLogEntries}};
}
