// A message to the NVMe helper, as the helper's loop receives it from the program, answered
// with each outcome a drive can have.

#include "HelperLoopChecks.h"
#include "NvmeHelperProtocol.h"

#include <span>

using namespace platform::nvme;

namespace {

// Stands in for the drives: counts the requests that reach them and ends each as told.
class ScriptedDevices final : public NvmeDevices {
public:
    explicit ScriptedDevices(HelperStatus outcome) : outcome_(outcome) {}

    HelperStatus Read(int, NvmeQuery, std::span<std::uint8_t> data,
                      std::uint16_t& controllerStatus) override
    {
        ++requests;
        std::fill(data.begin(), data.end(), 0xA5);
        controllerStatus = 0x4281; // do not retry, status code type 2, status code 0x81
        return outcome_;
    }

    int requests = 0;

private:
    HelperStatus outcome_;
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
            return ParseNvmeReply(reply, request.page);
        });
    return 0;
}
