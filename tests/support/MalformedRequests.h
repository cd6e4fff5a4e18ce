#pragma once
// Messages that no request of the disk helpers or the disk service can be, whatever it asks
// for: each reads a request as two bytes, the position (0 to 3), then the code of what is asked,
// and no code is 0. A protocol's own refusals (codes it does not know, a path) come on top.

#include <cstdint>
#include <vector>

namespace testsupport {

struct MalformedMessage {
    const char* what;
    std::vector<std::uint8_t> message;
};

// Those messages, then the protocol's own `refusals`.
inline std::vector<MalformedMessage> MalformedRequests(std::vector<MalformedMessage> refusals)
{
    std::vector<MalformedMessage> malformed{
        {"empty", {}},
        {"short", {0}},
        {"oversized", {0, 2, 0}},
        {"position 4", {4, 2}},
        {"position 255", {255, 2}},
        {"request 0", {0, 0}},
    };
    malformed.insert(malformed.end(), refusals.begin(), refusals.end());
    return malformed;
}

} // namespace testsupport
