#pragma once
// The properties both disk helpers' loops keep over one message from the program, whatever
// outcome the drive has: a request is taken only in the form the program sends, only a valid
// one the caller is granted reaches a drive, and only once, anything else is refused, and the
// program understands every answer.

#include "FuzzSupport.h"
#include "HelperProtocol.h"

#include <algorithm>
#include <span>
#include <vector>

constexpr platform::ata::HelperStatus kDriveOutcomes[] = {
    platform::ata::HelperStatus::Done, platform::ata::HelperStatus::NoDevice,
    platform::ata::HelperStatus::NoPermission, platform::ata::HelperStatus::CommandFailed};

// Stands in for a helper's drives: counts the requests that reach them and ends each as told,
// with the data filled and the failure report given.
class ScriptedDevices final : public platform::ata::HelperDevices {
public:
    ScriptedDevices(platform::ata::HelperStatus outcome, std::vector<std::uint8_t> report)
        : outcome_(outcome), report_(std::move(report))
    {
    }

    int requests = 0;

    platform::ata::HelperStatus Run(const platform::disk::RequestAt&, std::span<std::uint8_t> data,
                                    std::vector<std::uint8_t>& report) override
    {
        ++requests;
        std::fill(data.begin(), data.end(), 0xA5);
        report = report_;
        return outcome_;
    }

private:
    platform::ata::HelperStatus outcome_;
    std::vector<std::uint8_t> report_;
};

// `failureReport` is what the helper's system says of a failed command.
inline void CheckHelperLoop(platform::disk::Channel channel, std::span<const std::uint8_t> message,
                            const std::vector<std::uint8_t>& failureReport)
{
    // The scripted caller may read only: a request that changes the drive is told apart from
    // a malformed one, and reaches no drive either.
    const auto request = platform::disk::ParseRequest(channel, message);
    const bool changesDrive =
        !request &&
        platform::disk::ParseRequest(channel, message, platform::disk::Access::ChangesDrive);
    if (request) {
        const auto encoded = platform::disk::EncodeRequest(channel, *request);
        Require(std::equal(encoded.begin(), encoded.end(), message.begin(), message.end()),
                "a request is taken only in the form the program sends");
    }
    for (const platform::ata::HelperStatus outcome : kDriveOutcomes) {
        ScriptedDevices devices(outcome, failureReport);
        const std::vector<std::uint8_t> reply =
            platform::ata::AnswerMessage(channel, message, devices);
        Require(devices.requests == (request ? 1 : 0),
                "only a valid request reaches a drive, and only once");
        Require(reply.size() <= platform::disk::LongestReply(channel),
                "no reply is longer than the program reads");
        if (changesDrive) {
            Require(reply == std::vector<std::uint8_t>{5}, "a change not granted is refused so");
            continue;
        }
        if (!request) {
            Require(reply == std::vector<std::uint8_t>{1}, "anything else is refused");
            continue;
        }
        const auto reading = platform::ata::ParseHelperReply(channel, request->request, reply);
        Require(reading && reading->status == outcome,
                "the program understands every answer the helper gives");
    }
}
