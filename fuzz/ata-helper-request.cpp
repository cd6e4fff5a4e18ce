// A message to the ATA helper, as the helper's loop receives it from the program, answered
// with each outcome a drive can have.

#include "FuzzSupport.h"
#include "HelperProtocol.h"

#include <span>

using namespace platform::ata;

namespace {

// Stands in for the drives: counts the requests that reach them and ends each as told.
class ScriptedDevices final : public AtaDevices {
public:
    explicit ScriptedDevices(HelperStatus outcome) : outcome_(outcome) {}

    HelperStatus Run(int, AtaRequest, Sector& sector, ScsiCompletion& kernelReport) override
    {
        ++requests;
        sector.fill(0xA5);
        // An aborted command as libata reports it: descriptor sense with the ATA registers.
        kernelReport = {0x02,
                        0,
                        kDriverSense,
                        {0x72, 0x0B, 0x00, 0x00, 0, 0, 0, 0x0E, 0x09, 0x0C, 0x00,
                         0x04, 0,    0,    0,    0, 0, 0, 0,    0,    0,    0x51},
                        0};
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
    const auto request = ParseRequest(message);
    if (request) {
        const auto encoded = EncodeRequest(*request);
        Require(std::equal(encoded.begin(), encoded.end(), message.begin(), message.end()),
                "a request is taken only in the form the program sends");
    }
    for (const HelperStatus outcome : kOutcomes) {
        ScriptedDevices devices(outcome);
        const auto reply = AnswerMessage(message, devices);
        Require(devices.requests == (request ? 1 : 0),
                "only a valid request reaches a drive, and only once");
        if (!request) {
            Require(reply == EncodeFailure(HelperStatus::Refused), "anything else is refused");
            continue;
        }
        const auto understood = ParseReply(reply, request->request);
        Require(understood && understood->status == outcome,
                "the program understands every answer the helper gives");
    }
    return 0;
}
