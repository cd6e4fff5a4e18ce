#pragma once
// What the fuzz targets share: the fuzzer's bytes as text or as fixed-size records, and stopping
// on a broken property.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string_view>

inline std::string_view AsText(const std::uint8_t* data, std::size_t size)
{
    return {reinterpret_cast<const char*>(data), size};
}

// The next record of the input, a fixed-size byte array, taken off its front; what the input
// leaves out of it reads as zero, as a short transfer leaves it.
template <typename Record>
Record TakeRecord(const std::uint8_t*& data, std::size_t& size)
{
    Record record{};
    const std::size_t taken = std::min(size, record.size());
    std::copy_n(data, taken, record.begin());
    data += taken;
    size -= taken;
    return record;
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
