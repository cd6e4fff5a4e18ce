// A message to the NVMe helper, as the helper's loop receives it from the program, answered
// with each outcome a drive can have.

#include "HelperLoopChecks.h"
#include "NvmeAdminCommand.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Do not retry, status code type 2, status code 0x81.
    static const std::vector<std::uint8_t> failed = platform::nvme::EncodeControllerStatus(0x4281);
    CheckHelperLoop(platform::disk::Channel::NvmeHelper, std::span(data, size), failed);
    return 0;
}
