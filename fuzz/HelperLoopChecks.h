#pragma once
// The properties both disk helpers' loops keep over one message from the program, whatever
// outcome the drive has: a request is taken only in the form the program sends, only a valid
// one reaches a drive, and only once, anything else is refused, and the program understands
// every answer.

#include "FuzzSupport.h"
#include "HelperProtocol.h"

#include <algorithm>
#include <span>
#include <vector>

constexpr platform::ata::HelperStatus kDriveOutcomes[] = {
    platform::ata::HelperStatus::Done, platform::ata::HelperStatus::NoDevice,
    platform::ata::HelperStatus::NoPermission, platform::ata::HelperStatus::CommandFailed};

// What a helper's stand-in drives share: they count the requests that reach them and end each
// as told.
class ScriptedOutcome {
public:
    explicit ScriptedOutcome(platform::ata::HelperStatus outcome) : outcome_(outcome) {}

    int requests = 0;

protected:
    // Counts a request that reached a drive; its outcome.
    platform::ata::HelperStatus Reached()
    {
        ++requests;
        return outcome_;
    }

private:
    platform::ata::HelperStatus outcome_;
};

// `Devices` is a ScriptedOutcome built from the outcome; `encode(request)` is the program's form
// of a request; `answer(message, devices)` the helper's loop; `understood(reply, request)` the
// program's reading of the reply, with a `status`.
template <typename Devices, typename Request, typename Encode, typename Answer, typename Understand>
void CheckHelperLoop(std::span<const std::uint8_t> message, const std::optional<Request>& request,
                     Encode encode, Answer answer, Understand understood)
{
    if (request) {
        const auto encoded = encode(*request);
        Require(std::equal(encoded.begin(), encoded.end(), message.begin(), message.end()),
                "a request is taken only in the form the program sends");
    }
    for (const platform::ata::HelperStatus outcome : kDriveOutcomes) {
        Devices devices(outcome);
        const std::vector<std::uint8_t> reply = answer(message, devices);
        Require(devices.requests == (request ? 1 : 0),
                "only a valid request reaches a drive, and only once");
        if (!request) {
            Require(reply == std::vector<std::uint8_t>{1}, "anything else is refused");
            continue;
        }
        const auto reading = understood(reply, *request);
        Require(reading && reading->status == outcome,
                "the program understands every answer the helper gives");
    }
}
