// A message to the NVMe helper, as the helper's loop receives it from the program, answered
// with each outcome a drive can have.

#include "FuzzSupport.h"
#include "NvmeHelperProtocol.h"

#include <algorithm>
#include <span>

using namespace platform::nvme;

namespace {

// Stands in for the drives: counts the requests that reach them and ends each as told.
class ScriptedDevices final : public NvmeDevices {
public:
    explicit ScriptedDevices(HelperStatus outcome) : outcome_(outcome) {}

    HelperStatus Read(int, NvmePage, std::span<std::uint8_t> data,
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

constexpr HelperStatus kOutcomes[] = {HelperStatus::Done, HelperStatus::NoDevice,
                                      HelperStatus::NoPermission, HelperStatus::CommandFailed};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span message(data, size);
    const auto request = ParseNvmeRequest(message);
    if (request) {
        const auto encoded = EncodeNvmeRequest(*request);
        Require(std::equal(encoded.begin(), encoded.end(), message.begin(), message.end()),
                "a request is taken only in the form the program sends");
    }
    for (const HelperStatus outcome : kOutcomes) {
        ScriptedDevices devices(outcome);
        const auto reply = AnswerNvmeMessage(message, devices);
        Require(devices.requests == (request ? 1 : 0),
                "only a valid request reaches a drive, and only once");
        if (!request) {
            Require(reply == std::vector<std::uint8_t>{1}, "anything else is refused");
            continue;
        }
        Require(reply.size() <= kLongestNvmeReply, "no reply is longer than the program reads");
        const auto understood = ParseNvmeReply(reply, request->page);
        Require(understood && understood->status == outcome,
                "the program understands every answer the helper gives");
    }
    return 0;
}
