#pragma once
// Recorded and hand-made answers of drives, read whole from the test data folders.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace test_support {

// The file's bytes, which must fill `Bytes` exactly.
template <typename Bytes>
Bytes ReadBytes(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    Bytes bytes{};
    file.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    EXPECT_EQ(file.gcount(), static_cast<std::streamsize>(bytes.size())) << path;
    EXPECT_EQ(file.peek(), std::ifstream::traits_type::eof()) << path << " is longer";
    return bytes;
}

} // namespace test_support
