// A message to the NVMe helper, as the helper's loop receives it from the program, answered
// with each outcome a drive can have.

#include "HelperLoopChecks.h"
#include "NvmeHelperProtocol.h"

#include <span>

using namespace platform::nvme;

namespace {

// Stands in for the drives, answering with a filled page and a controller's error status.
class ScriptedDevices final : public NvmeDevices, public ScriptedOutcome {
public:
    using ScriptedOutcome::ScriptedOutcome;

    HelperStatus Read(int, NvmeQuery, std::span<std::uint8_t> data,
                      std::uint16_t& controllerStatus) override
    {
        std::fill(data.begin(), data.end(), 0xA5);
        controllerStatus = 0x4281; // do not retry, status code type 2, status code 0x81
        return Reached();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span message(data, size);
    CheckHelperLoop<ScriptedDevices>(
        message, ParseNvmeRequest(message), EncodeNvmeRequest,
        [](std::span<const std::uint8_t> m, ScriptedDevices& d) {
            const auto reply = AnswerNvmeMessage(m, d);
            Require(reply.size() <= kLongestNvmeReply, "no reply is longer than the program reads");
            return reply;
        },
        [](std::span<const std::uint8_t> reply, const NvmeHelperRequest& request) {
            return ParseNvmeReply(reply, request.query);
        });
    return 0;
}
