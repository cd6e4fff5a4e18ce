/*
 * Turns a drive's self-test state into words. SelfTestSummary reports a running test first and
 * otherwise the newest log entry. It builds that line from SelfTestEntryTypeName and
 * SelfTestResultText, and the entry name in turn rests on SelfTestTypeName.
 */
#include "SelfTestText.h"

namespace {

// ATA logs its captive forms (the test held the bus) with bit 7 set on the subcommand; NVMe's
// test codes are four bits.
constexpr std::uint8_t kCaptiveBit = 0x80;

} // namespace

std::string_view SelfTestTypeName(SelfTestType type)
{
    // Other and any value outside the named cases leave the switch and fall to "other".
    switch (type) {
    case SelfTestType::Short:
        return "short";
    case SelfTestType::Extended:
        return "extended";
    case SelfTestType::Conveyance:
        return "conveyance";
    case SelfTestType::Offline:
        return "off-line";
    case SelfTestType::Selective:
        return "selective";
    case SelfTestType::Other:
        break;
    }
    return "other";
}

std::string SelfTestEntryTypeName(const SelfTestEntry& entry)
{
    std::string name(SelfTestTypeName(entry.type));
    // A Short entry with type code 0x81 reads "short captive"; an Other entry never gets the
    // suffix, whatever its code.
    if ((entry.typeCode & kCaptiveBit) != 0 && entry.type != SelfTestType::Other)
        name += " captive";
    return name;
}

std::string_view SelfTestResultText(SelfTestResult result)
{
    switch (result) {
    case SelfTestResult::Passed:
        return "completed without error";
    case SelfTestResult::AbortedByHost:
        return "aborted by the host";
    case SelfTestResult::Interrupted:
        return "interrupted by a reset";
    case SelfTestResult::Failed:
        return "failed";
    case SelfTestResult::InProgress:
        return "in progress";
    case SelfTestResult::Unknown:
        break;
    }
    return "of unknown outcome";
}

std::string SelfTestSummary(const DriveSelfTests& tests)
{
    // A running test takes precedence even when the log holds entries.
    if (tests.progress.running)
        return "Self-test in progress, " + std::to_string(tests.progress.percentRemaining) +
               "% remaining";
    if (!tests.log || tests.log->newestFirst.empty())
        return {};
    const SelfTestEntry& last = tests.log->newestFirst.front();
    std::string summary = "Last self-test: " + SelfTestEntryTypeName(last) + ", ";
    summary += SelfTestResultText(last.result);
    // A missing LBA adds nothing; the hours are appended either way.
    if (last.failingLba)
        summary += " at LBA " + std::to_string(*last.failingLba);
    return summary + ", at " + std::to_string(last.powerOnHours) + " hours";
}
