/*
 * Reads and writes drive blobs. BlobReader walks the bytes one section at a time, checks each
 * header and length against the bytes that remain, keeps the known tags in a Blob and skips the
 * others. It then checks that the result is a single ATA drive or a single NVMe drive. Any problem
 * throws LoadError with the given name in front. LoadBlob reads a file and passes it to ParseBlob.
 * EncodeBlob writes the kept sections back in a fixed order, so skipped tags do not survive a
 * round trip.
 */
#include "Blob.h"

#include "InputFile.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <string_view>

namespace platform::sim {
namespace {

// Four tag bytes and then four length bytes.
constexpr std::size_t kHeaderSize = 8;

// The most significant byte comes first: bytes 00 00 02 00 give 512.
std::uint32_t BigEndian32(const std::uint8_t* bytes)
{
    return static_cast<std::uint32_t>(bytes[0]) << 24 | static_cast<std::uint32_t>(bytes[1]) << 16 |
           static_cast<std::uint32_t>(bytes[2]) << 8 | static_cast<std::uint32_t>(bytes[3]);
}

// The inverse of BigEndian32: 512 is written as 00 00 02 00.
void AppendBigEndian32(std::vector<std::uint8_t>& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<std::uint8_t>(value >> shift));
}

void AppendSection(std::vector<std::uint8_t>& out, std::string_view tag,
                   std::span<const std::uint8_t> payload)
{
    out.insert(out.end(), tag.begin(), tag.end());
    AppendBigEndian32(out, static_cast<std::uint32_t>(payload.size()));
    out.insert(out.end(), payload.begin(), payload.end());
}

// Tags are shown as text only when they are printable, so a damaged file cannot garble
// the message.
std::string PrintableTag(const std::uint8_t* tag)
{
    std::string text;
    for (int i = 0; i < 4; ++i)
        text += (tag[i] >= 0x20 && tag[i] < 0x7F) ? static_cast<char>(tag[i]) : '?';
    return text;
}

class BlobReader {
public:
    BlobReader(std::span<const std::uint8_t> bytes, const std::string& name)
        : bytes_(bytes), name_(name)
    {
    }

    Blob Read()
    {
        // An NVMe drive's blob opens with its identify section and may be larger.
        const bool nvmeFirst = bytes_.size() >= 4 && std::memcmp(bytes_.data(), "NVID", 4) == 0;
        // The limit is chosen from the first four bytes alone, before any section is checked.
        const std::size_t limit = nvmeFirst ? kMaxNvmeBlobSize : kMaxBlobSize;
        // A file of exactly the limit is refused as well: an ATA blob of 4096 bytes fails.
        if (bytes_.size() >= limit)
            Fail("is " + std::to_string(limit) + " bytes or more; a drive blob is smaller");
        bool haveIdentify = false;
        std::size_t offset = 0;
        while (offset < bytes_.size()) {
            // Subtracting from the size cannot overflow, because offset stays below the size
            // inside the loop.
            if (bytes_.size() - offset < kHeaderSize)
                Fail("section header at byte " + std::to_string(offset) + " is cut short");
            const std::uint8_t* header = bytes_.data() + offset;
            const std::uint32_t length = BigEndian32(header + 4);
            const std::size_t payloadStart = offset + kHeaderSize;
            // Comparing what remains, rather than adding length to payloadStart, stays correct
            // even when a damaged length is close to 2^32.
            if (bytes_.size() - payloadStart < length)
                Fail("section '" + PrintableTag(header) + "' at byte " + std::to_string(offset) +
                     " announces " + std::to_string(length) + " bytes but the file ends first");
            const std::span<const std::uint8_t> payload = bytes_.subspan(payloadStart, length);
            const std::string_view tag(reinterpret_cast<const char*>(header), 4);

            // IDFY is tracked with a separate flag because Blob::identify is not optional.
            if (tag == "IDFY") {
                TakeSection(tag, payload, haveIdentify, blob_.identify);
            } else if (tag == "SMDT") {
                TakeOptionalSection(tag, payload, blob_.values);
            } else if (tag == "SMTH") {
                TakeOptionalSection(tag, payload, blob_.thresholds);
            } else if (tag == "SMST") {
                // SMST is checked here rather than through TakeSection because its payload is kept
                // as a number, not as a byte block.
                if (blob_.status)
                    Fail("section 'SMST' appears twice");
                if (payload.size() != 4)
                    Fail("section 'SMST' holds " + std::to_string(payload.size()) +
                         " bytes instead of 4");
                blob_.status = BigEndian32(payload.data());
            } else if (tag == "NVID") {
                TakeOptionalSection(tag, payload, nvmeIdentify_);
            } else if (tag == "NVHL") {
                TakeOptionalSection(tag, payload, healthLog_);
            }
            // Sections of other tags come from newer writers and are skipped.
            offset = payloadStart + length;
        }
        // Any ATA section marks the blob as ATA, even without IDFY, so that it cannot be mixed
        // with NVMe sections.
        const bool ata = haveIdentify || blob_.values || blob_.thresholds || blob_.status;
        if (nvmeIdentify_ || healthLog_) {
            if (ata)
                Fail("holds sections of an ATA drive and of an NVMe drive");
            if (!nvmeFirst)
                Fail("does not open with its NVMe identify section ('NVID')");
            // nvmeIdentify_ holds a value here: nvmeFirst means the first section carried the NVID
            // tag and was taken without failing.
            blob_.nvme = NvmeBlob{*nvmeIdentify_, healthLog_};
            return blob_;
        }
        // Empty input, or a blob that has only unknown tags, fails here.
        if (!haveIdentify)
            Fail("has no IDENTIFY DEVICE section ('IDFY')");
        return blob_;
    }

private:
    [[noreturn]] void Fail(const std::string& message) const
    {
        // The message reads, for example, "drive.bin: not a usable drive blob: has no IDENTIFY
        // DEVICE section ('IDFY')".
        throw LoadError(name_ + ": not a usable drive blob: " + message);
    }

    template <std::size_t Length>
    void TakeSection(std::string_view tag, std::span<const std::uint8_t> payload, bool& seen,
                     std::array<std::uint8_t, Length>& section) const
    {
        // A second section with the same tag fails rather than overwriting the first.
        if (seen)
            Fail("section '" + std::string(tag) + "' appears twice");
        if (payload.size() != Length)
            Fail("section '" + std::string(tag) + "' holds " + std::to_string(payload.size()) +
                 " bytes instead of " + std::to_string(Length));
        std::copy(payload.begin(), payload.end(), section.begin());
        seen = true;
    }

    template <std::size_t Length>
    void TakeOptionalSection(std::string_view tag, std::span<const std::uint8_t> payload,
                             std::optional<std::array<std::uint8_t, Length>>& section) const
    {
        // For an optional section, an existing value is what shows a repeat, so seen starts from
        // has_value.
        bool seen = section.has_value();
        // The payload is copied into a fresh array first and assigned only after TakeSection
        // passes its checks.
        std::array<std::uint8_t, Length> taken{};
        TakeSection(tag, payload, seen, taken);
        section = taken;
    }

    std::span<const std::uint8_t> bytes_;
    // name_ is a reference, which works because the reader lives only inside ParseBlob while its
    // argument is alive.
    const std::string& name_;
    Blob blob_;
    std::optional<NvmeIdentifyData> nvmeIdentify_;
    std::optional<NvmeHealthLog> healthLog_;
};

} // namespace

Blob ParseBlob(std::span<const std::uint8_t> bytes, const std::string& name)
{
    return BlobReader(bytes, name).Read();
}

Blob LoadBlob(const std::filesystem::path& path)
{
    // The largest blob's limit at most: enough to tell an oversized file.
    const std::string content = ReadInputFile(path, kMaxNvmeBlobSize, "drive blob");
    // The path's text becomes the name that labels any error.
    return ParseBlob(
        std::span(reinterpret_cast<const std::uint8_t*>(content.data()), content.size()),
        path.string());
}

std::vector<std::uint8_t> EncodeBlob(const Blob& blob)
{
    std::vector<std::uint8_t> out;
    // An NVMe blob writes only its own sections; any ATA fields in the Blob are ignored.
    if (blob.nvme) {
        AppendSection(out, "NVID", blob.nvme->identify);
        if (blob.nvme->healthLog)
            AppendSection(out, "NVHL", *blob.nvme->healthLog);
        return out;
    }
    AppendSection(out, "IDFY", blob.identify);
    if (blob.status) {
        // The status is written as a 4-byte big-endian payload, the exact size the reader requires
        // for SMST.
        std::vector<std::uint8_t> status;
        AppendBigEndian32(status, *blob.status);
        AppendSection(out, "SMST", status);
    }
    if (blob.values)
        AppendSection(out, "SMDT", *blob.values);
    if (blob.thresholds)
        AppendSection(out, "SMTH", *blob.thresholds);
    return out;
}

} // namespace platform::sim
