/*
 * Formats what a drive reports of its own self-tests. It lists the supported tests with their
 * durations and, for an ATA drive, the test still running. Then comes the self-test log: an ATA
 * drive's as a numbered table using smartctl's wording, an NVMe drive's as nvme-cli style blocks.
 * The small helpers all append two-space-indented lines to one string that SelfTestDumpText builds
 * and returns. The ATA path and the NVMe path are picked by the nvme flag and never mix.
 */
#include "SelfTestDump.h"

#include "DumpText.h"

#include <cinttypes>
#include <cstdio>
#include <string_view>

namespace {

constexpr std::string_view kIndent = "  ";

template <typename... Values>
std::string Printed(const char* format, Values... values)
{
    char text[160];
    const int length = std::snprintf(text, sizeof text, format, values...);
    // A negative snprintf result (an encoding error) becomes an empty string instead of a negative
    // length.
    return std::string(text, static_cast<std::size_t>(length < 0 ? 0 : length));
}

void AppendLine(std::string& text, std::string_view line)
{
    text += kIndent;
    text += line;
    text += '\n';
}

// "short (1 min)"; the test's name alone when the drive gives no minutes.
std::string TestWithMinutes(std::string_view test, unsigned minutes)
{
    std::string named(test);
    // A drive reporting 0 minutes gets no duration, just the test's name.
    if (minutes != 0)
        named += " (" + std::to_string(minutes) + " min)";
    return named;
}

std::string CapabilityText(const SelfTestCapability& capability)
{
    // When self-tests are unsupported the minute counts and the conveyance flag are ignored.
    if (!capability.selfTests)
        return "not supported";
    std::string tests = TestWithMinutes("short", capability.shortMinutes) + ", " +
                        TestWithMinutes("extended", capability.extendedMinutes);
    if (capability.conveyance)
        tests += ", " + TestWithMinutes("conveyance", capability.conveyanceMinutes);
    return tests;
}

// smartctl's names of the subcommand a logged test ran.
std::string AtaTestDescription(std::uint8_t code)
{
    switch (code) {
    case 0x00:
        return "Offline";
    case 0x01:
        return "Short offline";
    case 0x02:
        return "Extended offline";
    case 0x03:
        return "Conveyance offline";
    case 0x04:
        return "Selective offline";
    case 0x7F:
        return "Abort offline test";
    case 0x81:
        return "Short captive";
    case 0x82:
        return "Extended captive";
    case 0x83:
        return "Conveyance captive";
    case 0x84:
        return "Selective captive";
    default:
        break;
    }
    // Unnamed codes from 0x40 to 0x7E, or 0x90 and above, count as vendor codes; the rest are
    // reserved. So 0x05 prints "Reserved (0x05)" and 0x91 prints "Vendor (0x91)".
    const bool vendors = (code >= 0x40 && code <= 0x7E) || code >= 0x90;
    return Printed(vendors ? "Vendor (0x%02x)" : "Reserved (0x%02x)", code);
}

// smartctl's words for the status nibble a logged test ended with.
std::string AtaStatusDescription(std::uint8_t status)
{
    static constexpr const char* kStatuses[] = {
        "Completed without error",       "Aborted by host",
        "Interrupted (host reset)",      "Fatal or unknown error",
        "Completed: unknown failure",    "Completed: electrical failure",
        "Completed: servo/seek failure", "Completed: read failure",
        "Completed: handling damage??",
    };
    // Statuses 0 to 8 index the table directly, 0xF means in progress, and anything else prints as
    // a hex nibble, e.g. 9 gives "Unknown status (0x9)".
    if (status < std::size(kStatuses))
        return kStatuses[status];
    if (status == 0xF)
        return "Self-test routine in progress";
    return Printed("Unknown status (0x%01x)", status);
}

void AppendAtaLog(std::string& text, const SelfTestLog& log)
{
    if (log.newestFirst.empty()) {
        AppendLine(text, "No self-tests have been logged.");
        return;
    }
    AppendLine(text, "Num  Test_Description    Status                  Remaining  "
                     "LifeTime(hours)  LBA_of_first_error");
    // Entries are numbered from 1 in log order, so #1 is the newest test.
    unsigned number = 0;
    for (const SelfTestEntry& entry : log.newestFirst) {
        const std::string lba =
            entry.failingLba ? std::to_string(*entry.failingLba) : std::string("-");
        // The widths line the row up under the header; 30% remaining with 1234 hours and no
        // failing LBA gives "30%      1234         -".
        AppendLine(text,
                   Printed("#%2u  %-19s %-29s %02u%%  %8" PRIu64 "         %s", ++number,
                           AtaTestDescription(entry.typeCode).c_str(),
                           AtaStatusDescription(entry.statusCode).c_str(),
                           unsigned{entry.percentRemaining}, entry.powerOnHours, lba.c_str()));
    }
}

// The Device Self-test operation code of the test running: 1 short, 2 extended, Eh the
// vendor's own; 0 for none.
unsigned NvmeOperationCode(const SelfTestProgress& progress)
{
    if (!progress.running)
        return 0;
    if (progress.type == SelfTestType::Short)
        return 0x1;
    if (progress.type == SelfTestType::Extended)
        return 0x2;
    // Any running type other than short or extended reports the vendor code 0xE.
    return 0xE;
}

void AppendNvmeLog(std::string& text, const SelfTestProgress& progress, const SelfTestLog& log)
{
    AppendLine(text, Printed("Current operation  : %#x", NvmeOperationCode(progress)));
    // Completion is the complement of what remains: 30% remaining shows 70%, and an idle drive
    // shows 0%.
    AppendLine(text, Printed("Current Completion : %u%%",
                             progress.running ? 100u - progress.percentRemaining : 0u));
    unsigned number = 0;
    for (const SelfTestEntry& entry : log.newestFirst) {
        // NVMe results are numbered from 0, unlike the ATA table.
        AppendLine(text, Printed("Self Test Result[%u]:", number++));
        // With %#x a zero prints as "0" without the 0x prefix; nonzero values get the prefix.
        AppendLine(text, Printed("  Operation Result             : %#x", entry.statusCode));
        AppendLine(text, Printed("  Self Test Code               : %x", entry.typeCode));
        // The segment and failing-LBA lines appear only when the entry records them.
        if (entry.failedSegment)
            AppendLine(text, Printed("  Segment Number               : %#x", *entry.failedSegment));
        AppendLine(text, Printed("  Power on hours (POH)         : %#" PRIx64, entry.powerOnHours));
        if (entry.failingLba)
            AppendLine(text,
                       Printed("  Failing LBA                  : %#" PRIx64, *entry.failingLba));
    }
}

} // namespace

std::string SelfTestDumpText(const DriveSelfTests& tests)
{
    std::string text;
    AppendField(text, "Self-tests", CapabilityText(tests.capability));
    // Only ATA drives get this line; an NVMe drive's progress is printed inside its log block.
    if (tests.progress.running && !tests.nvme)
        AppendField(text, "Self-test running",
                    std::to_string(tests.progress.percentRemaining) + "% remaining");
    // With no log read, the capability's log flag tells a refused or damaged log from one the
    // drive never keeps. Either way nothing follows.
    if (!tests.log) {
        AppendField(text, "Self-test log",
                    tests.capability.log ? "unreadable: refused, or damaged" : "not kept");
        return text;
    }
    AppendLine(text, "Self-test log");
    if (tests.nvme)
        AppendNvmeLog(text, tests.progress, *tests.log);
    else
        AppendAtaLog(text, *tests.log);
    return text;
}
