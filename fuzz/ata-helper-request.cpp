// A message to the ATA helper, as the helper's loop receives it from the program, answered
// with each outcome a drive can have.

#include "AtaSense.h"
#include "HelperLoopChecks.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace platform::ata;
    // An aborted command as libata reports it: descriptor sense with the ATA registers.
    static const std::vector<std::uint8_t> aborted =
        EncodeKernelReport({0x02,
                            0,
                            kDriverSense,
                            {0x72, 0x0B, 0x00, 0x00, 0, 0, 0, 0x0E, 0x09, 0x0C, 0x00,
                             0x04, 0,    0,    0,    0, 0, 0, 0,    0,    0,    0x51},
                            0});
    CheckHelperLoop(platform::disk::Channel::AtaHelper, std::span(data, size), aborted);
    return 0;
}
