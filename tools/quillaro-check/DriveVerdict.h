#pragma once
// The check's verdict on one drive, as the drive itself and the field's tools judge it (not the
// window's four-step grade, which measures how far values came down from the top of their
// scale):
//
//   Critical  the drive's own SMART RETURN STATUS says FAILING; a pre-fail attribute fails now;
//             an NVMe critical-warning bit is set; the newest completed self-test failed
//   Warning   an old-age attribute fails now; an attribute failed in the past; pending (197) or
//             offline uncorrectable (198) sectors above 0; reallocated sectors (5), reported
//             uncorrectable errors (187), NVMe media errors or error-log entries grew since the
//             last run; NVMe percentage used at 100 or more; a value dropped; an older self-test
//             failed and no later test of its kind, nor a later extended test, passed
//   Ok        none of these
//   Unknown   nothing to judge (an NVMe drive without its health log)
//
// Each finding is a reason in words: "Start_Stop_Count failing now (old-age)", "8 pending
// sectors".

#include "CheckStatus.h"
#include "NvmeHealth.h"
#include "SelfTest.h"
#include "mSMARTCall.h"

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

// The drive's answer to SMART RETURN STATUS. NotAsked until the request is sent; Refused by
// some bridges and old drives. Without an answer the thresholds judge alone, as smartctl does.
enum class DriveSelfAssessment { NotAsked, Passed, Failing, Refused };

// Counts whose growth between two runs is a warning, by key: "5" and "187" (an ATA attribute's
// raw count), "media errors" and "error log entries" (an NVMe drive's).
using DriveCounters = std::map<std::string, std::uint64_t>;

// An ATA attribute as the verdict weighs it.
struct JudgedAttribute {
    const SmartAttribute& Record;
    std::string_view Name;  // smartctl's name for it ("Start_Stop_Count")
    std::uint64_t RawCount; // the number smartctl's raw column starts with
    bool NormalisedCounts = true; // false where the raw format uses the normalised bytes
    bool WorstCounts = true;
};

struct Verdict {
    CheckStatus Status = CheckStatus::Ok;
    std::vector<std::string> Reasons;
    // True when the drive's own verdict was not had and the thresholds judged alone.
    bool ByThresholdsAlone = false;
    DriveSelfAssessment SelfAssessment = DriveSelfAssessment::NotAsked;

    friend bool operator==(const Verdict&, const Verdict&) = default;
};

// What one run found beside the drive's own readings.
struct RunFindings {
    const DriveCounters& Now;
    const DriveCounters* Before = nullptr; // the last run's, of the same drive; none at first
    std::size_t DroppedValues = 0;
};

Verdict AtaVerdict(DriveSelfAssessment selfAssessment, std::span<const JudgedAttribute> attributes,
                   const RunFindings& run);

// Unknown when the drive gave no health log.
Verdict NvmeVerdict(const std::optional<NvmeHealth>& health, const RunFindings& run);

// The counts of an NVMe drive's log that must not grow.
DriveCounters NvmeCounters(const NvmeHealth& health);

// Adds what the drive's self-test log says to `verdict`. Only completed tests count (passed or
// failed); aborted, interrupted and running ones say nothing of the drive. The newest completed
// test failing is critical. An older failure is a warning until a later test of the same kind
// passes, or a later extended test, which reads the whole surface: a short test passing after
// an extended one failed does not clear it.
void JudgeSelfTestLog(const SelfTestLog& log, Verdict& verdict);
