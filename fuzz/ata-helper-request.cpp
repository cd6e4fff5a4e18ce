// A message to the ATA helper, as the helper's loop receives it from the program, answered
// with each outcome a drive can have.

#include "HelperLoopChecks.h"

#include <span>

using namespace platform::ata;

namespace {

// Stands in for the drives, answering with a filled sector and an aborted command's sense.
class ScriptedDevices final : public AtaDevices, public ScriptedOutcome {
public:
    using ScriptedOutcome::ScriptedOutcome;

    HelperStatus Run(int, AtaRequest, Sector& sector, ScsiCompletion& kernelReport) override
    {
        sector.fill(0xA5);
        // An aborted command as libata reports it: descriptor sense with the ATA registers.
        kernelReport = {0x02,
                        0,
                        kDriverSense,
                        {0x72, 0x0B, 0x00, 0x00, 0, 0, 0, 0x0E, 0x09, 0x0C, 0x00,
                         0x04, 0,    0,    0,    0, 0, 0, 0,    0,    0,    0x51},
                        0};
        return Reached();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span message(data, size);
    CheckHelperLoop<ScriptedDevices>(
        message, ParseRequest(message), EncodeRequest,
        [](std::span<const std::uint8_t> m, ScriptedDevices& d) { return AnswerMessage(m, d); },
        [](std::span<const std::uint8_t> reply, const HelperRequest& request) {
            return ParseReply(reply, request.request);
        });
    return 0;
}
