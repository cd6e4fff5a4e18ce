// The Windows disk service's messages, which cross a boundary of privilege: the requests it
// takes from any local user's program, and the replies a program takes from it.

#include "DiskServiceProtocol.h"
#include "FuzzSupport.h"

#include <algorithm>

using namespace platform::diskservice;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::span message(data, size);
    if (const auto request = platform::disk::ParseRequest(kChannel, message)) {
        Require(request->position >= 0 && request->position <= 3, "only the four positions");
        const auto encoded = platform::disk::EncodeRequest(kChannel, *request);
        Require(std::equal(encoded.begin(), encoded.end(), message.begin(), message.end()),
                "a request is taken only in the form the program sends");
    }
    for (const platform::disk::RequestRow& row : platform::disk::RequestTable()) {
        const DiskRequest request = row.request;
        const auto reply = ParseReply(message, request);
        if (!reply)
            continue;
        Require(reply->status != ReplyStatus::Answered || reply->output.size() == row.outputLength,
                "an answer carries exactly the output its request has room for");
        const auto encoded = EncodeReply(*reply);
        Require(std::equal(encoded.begin(), encoded.end(), message.begin(), message.end()),
                "a reply is taken only in the form the service sends");
    }
    return 0;
}
