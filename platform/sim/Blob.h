#pragma once
// Drive blobs: the three S.M.A.R.T. sectors of one drive in libatasmart's tagged format, so a
// drive captured on one machine can be replayed on another. Each section is a four-letter tag,
// a big-endian 32-bit payload length and the payload.

#include "DriverKit.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform::sim {

using ::Sector;

// Blob files of this size or more are refused, as the reference reader refuses them.
constexpr std::size_t kMaxBlobSize = 4096;

struct Blob {
    Sector identify{};                   // IDFY: IDENTIFY DEVICE, always present
    std::optional<Sector> values;        // SMDT: SMART READ DATA
    std::optional<Sector> thresholds;    // SMTH: SMART READ THRESHOLDS
    std::optional<std::uint32_t> status; // SMST: SMART RETURN STATUS, 1 = drive says OK

    friend bool operator==(const Blob&, const Blob&) = default;
};

// A file that cannot be used as it stands; what() says which file and why.
class LoadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Decodes a blob's bytes; `name` only labels the error messages.
Blob ParseBlob(std::span<const std::uint8_t> bytes, const std::string& name);

// Reads and decodes a blob file. Throws LoadError naming the file on any problem.
Blob LoadBlob(const std::filesystem::path& path);

// The blob's bytes, sections in the order IDFY, SMST, SMDT, SMTH (those present).
std::vector<std::uint8_t> EncodeBlob(const Blob& blob);

} // namespace platform::sim
