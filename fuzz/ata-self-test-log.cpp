// An ATA drive's self-test records: the self-test log sector, then the SMART READ DATA sector
// that tells the capability and the test running; whatever the input leaves out reads as zero.
// Each goes through its decoder and the summary line the window shows.

#include "FuzzSupport.h"
#include "SelfTestDecoding.h"
#include "SelfTestText.h"

#include <numeric>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const Sector logSector = TakeRecord<Sector>(data, size);
    const Sector smartData = TakeRecord<Sector>(data, size);

    DriveSelfTests tests;
    tests.capability = AtaSelfTestCapability(smartData);
    tests.progress = AtaSelfTestProgress(smartData);
    tests.log = DecodeAtaSelfTestLog(logSector);
    Require(tests.progress.percentRemaining <= 150, "the remaining tenths are one nibble");
    if (tests.log) {
        Require(std::accumulate(logSector.begin(), logSector.end(), 0u) % 256 == 0,
                "only a log whose checksum holds is read");
        Require(tests.log->newestFirst.size() <= 21, "the log holds 21 entries");
    }
    const std::string summary = SelfTestSummary(tests);
    Require(summary.size() < 120, "the summary is one short line");
    return 0;
}
