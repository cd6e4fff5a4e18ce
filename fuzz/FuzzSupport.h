#pragma once
// What the fuzz targets share: the fuzzer's bytes as text, and stopping on a broken property.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// A property of a decoder that the input broke. It stops the run as a crash does, so the fuzzer
// keeps the input and the test that ran it fails.
inline void Require(bool holds, const char* property)
{
    if (holds)
        return;
    std::fprintf(stderr, "broken: %s\n", property);
    std::abort();
}
