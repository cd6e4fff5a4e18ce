#pragma once
// Drive blobs: the three S.M.A.R.T. sectors of one drive in libatasmart's tagged format, so a
// drive captured on one machine can be replayed on another. Each section is a four-letter tag,
// a big-endian 32-bit payload length and the payload. An NVMe drive's blob holds sections of
// Quillaro's own in the same format: its identify data and its health log.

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

// Blob files of this size or more are refused, as the reference reader refuses them; an NVMe
// drive's blob, which that reader does not know, may be larger.
constexpr std::size_t kMaxBlobSize = 4096;
constexpr std::size_t kMaxNvmeBlobSize = 8192;

// An NVMe drive's sections.
struct NvmeBlob {
    NvmeIdentifyData identify{};            // NVID: Identify Controller data, always present
    std::optional<NvmeHealthLog> healthLog; // NVHL: the SMART / Health Information log

    friend bool operator==(const NvmeBlob&, const NvmeBlob&) = default;
};

// An ATA drive's sections, or an NVMe drive's: a blob never holds both.
struct Blob {
    Sector identify{};                   // IDFY: IDENTIFY DEVICE, always present
    std::optional<Sector> values;        // SMDT: SMART READ DATA
    std::optional<Sector> thresholds;    // SMTH: SMART READ THRESHOLDS
    std::optional<std::uint32_t> status; // SMST: SMART RETURN STATUS, 1 = drive says OK
    std::optional<NvmeBlob> nvme{};      // instead of all of the above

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

// The blob's bytes, sections in the order IDFY, SMST, SMDT, SMTH (those present), or NVID,
// NVHL for an NVMe drive.
std::vector<std::uint8_t> EncodeBlob(const Blob& blob);

} // namespace platform::sim
