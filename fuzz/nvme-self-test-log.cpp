// An NVMe drive's self-test records: its Device Self-test log (564 bytes), then its Identify
// Controller data; whatever the input leaves out reads as zero. Each goes through its decoder
// and the summary line the window shows.

#include "FuzzSupport.h"
#include "SelfTestDecoding.h"
#include "SelfTestText.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto log = TakeRecord<NvmeSelfTestLog>(data, size);
    const auto identify = TakeRecord<NvmeIdentifyData>(data, size);

    DriveSelfTests tests;
    tests.nvme = true;
    tests.capability = NvmeSelfTestCapability(identify);
    tests.progress = NvmeSelfTestProgress(log);
    tests.log = DecodeNvmeSelfTestLog(log);
    Require(tests.progress.percentRemaining <= 100, "no more than all of a test remains");
    Require(tests.log->newestFirst.size() <= 20, "the log holds 20 results");
    for (const SelfTestEntry& entry : tests.log->newestFirst) {
        Require(entry.statusCode != 0xF, "an unused entry is left out");
        Require(!entry.failedSegment || entry.statusCode == 7,
                "a segment is named only where the result says it failed");
    }
    const std::string summary = SelfTestSummary(tests);
    Require(summary.size() < 120, "the summary is one short line");
    return 0;
}
