#include "SaveBlob.h"

#include "DriveSectors.h"
#include "sim/Blob.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

namespace {

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

std::string WriteNewFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes)
{
    // "x": never replace a file the user already has.
    std::unique_ptr<std::FILE, FileCloser> out(std::fopen(file.string().c_str(), "wbx"));
    if (!out)
        return errno == EEXIST ? file.string() + ": already exists; choose another name"
                               : file.string() + ": cannot be created: " + std::strerror(errno);
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), out.get()) == bytes.size();
    const bool closed = std::fclose(out.release()) == 0;
    if (written && closed)
        return {};
    std::error_code ignored;
    std::filesystem::remove(file, ignored); // leave no half-written blob behind
    return file.string() + ": could not be written completely";
}

// Why the drive gave no identify data: the kernel's answer where the machine's back end has
// it, else what the drive map tells.
std::string MissingIdentifyProblem(const platform::DriveReadNotes& notes, DriveSlot slot,
                                   DriveKind kind)
{
    constexpr std::string_view identify = "IDENTIFY DEVICE"; // as the back end names it
    for (const platform::FailedRead& failure : notes.FailedReads)
        if (failure.position == slot && failure.command == identify)
            return std::string(identify) + " failed: " + failure.reason + "; nothing to save";
    return kind == DriveKind::AtapiDrive
               ? "the ATAPI device refused IDENTIFY DEVICE; nothing to save"
               : "the drive refused IDENTIFY DEVICE; nothing to save";
}

} // namespace

std::string SavePositionBlob(platform::DiskBackend& disk, DriveSlot slot,
                             const std::filesystem::path& file)
{
    const DriveSectors sectors = ReadDriveSectors(disk, slot);
    if (sectors.Kind == DriveKind::NotInstalled)
        return "no drive answers at that position; nothing to save";
    platform::sim::Blob blob;
    if (sectors.Kind == DriveKind::NvmeDrive) {
        // An NVMe drive is one only once it gave its identify data.
        blob.nvme = platform::sim::NvmeBlob{*sectors.NvmeIdentify, sectors.NvmeHealth};
        return WriteNewFile(file, platform::sim::EncodeBlob(blob));
    }
    if (!sectors.Identify)
        return MissingIdentifyProblem(disk.Notes(), slot, sectors.Kind);

    blob.identify = *sectors.Identify;
    blob.values = sectors.Values;
    blob.thresholds = sectors.Thresholds;
    return WriteNewFile(file, platform::sim::EncodeBlob(blob));
}
