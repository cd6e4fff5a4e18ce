/*
 * Finds a file system's label, UUID and type. It first asks udev's database by device number and,
 * only when udev reports no type, probes the node with libblkid. Both routes keep the C libraries'
 * handles in unique_ptr with deleters, so each early return releases them. VolumeSerialFromUuid
 * and DecodeUdevText turn the strings found into a Windows serial and into plain text.
 */
#include "FileSystemIdentity.h"

#include <blkid/blkid.h>
#include <libudev.h>

#include <charconv>
#include <memory>

namespace platform {

namespace {

struct UdevDeleter {
    // One deleter type serves both kinds of udev handle through overloads.
    void operator()(udev* context) const { udev_unref(context); }
    void operator()(udev_device* device) const { udev_device_unref(device); }
};
struct ProbeDeleter {
    void operator()(blkid_struct_probe* probe) const { blkid_free_probe(probe); }
};

std::optional<FileSystemIdentity> FromUdev(dev_t device)
{
    const std::unique_ptr<udev, UdevDeleter> context(udev_new());
    if (!context)
        return std::nullopt;
    const std::unique_ptr<udev_device, UdevDeleter> entry(
        udev_device_new_from_devnum(context.get(), 'b', device));
    if (!entry)
        return std::nullopt;
    const auto property = [&entry](const char* name) {
        const char* value = udev_device_get_property_value(entry.get(), name);
        return value == nullptr ? std::string{} : std::string(value);
    };
    // The label is decoded because udev escapes characters such as spaces; the UUID and type are
    // taken as they are.
    FileSystemIdentity identity{DecodeUdevText(property("ID_FS_LABEL_ENC")), property("ID_FS_UUID"),
                                property("ID_FS_TYPE")};
    if (identity.Type.empty()) // udev has not looked at this device (or runs nowhere here)
        return std::nullopt;
    return identity;
}

std::optional<FileSystemIdentity> FromProbe(const std::string& node)
{
    const std::unique_ptr<blkid_struct_probe, ProbeDeleter> probe(
        blkid_new_probe_from_filename(node.c_str()));
    if (!probe)
        return std::nullopt;
    // Only superblock probing is enabled, for the label, UUID and type; partition tables are not
    // read.
    blkid_probe_enable_superblocks(probe.get(), 1);
    blkid_probe_set_superblocks_flags(probe.get(),
                                      BLKID_SUBLKS_LABEL | BLKID_SUBLKS_UUID | BLKID_SUBLKS_TYPE);
    // Any nonzero result counts as none: nothing found, conflicting signatures or an error.
    if (blkid_do_safeprobe(probe.get()) != 0)
        return std::nullopt;
    const auto value = [&probe](const char* name) {
        const char* data = nullptr;
        if (blkid_probe_lookup_value(probe.get(), name, &data, nullptr) != 0 || data == nullptr)
            return std::string{};
        return std::string(data);
    };
    return FileSystemIdentity{value("LABEL"), value("UUID"), value("TYPE")};
}

// Reads 8 hex digits at most as one DWORD. Trailing characters that are not hex digits, a sign, or
// a value too large for a DWORD all give none.
std::optional<DWORD> HexNumber(std::string_view digits)
{
    DWORD value = 0;
    const auto [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), value, 16);
    if (error != std::errc{} || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

} // namespace

std::optional<FileSystemIdentity> IdentifyFileSystem(dev_t device, const std::string& node)
{
    if (auto identity = FromUdev(device))
        return identity;
    return FromProbe(node);
}

DWORD VolumeSerialFromUuid(std::string_view uuid, std::string_view fileSystemType)
{
    std::string digits;
    for (const char c : uuid) {
        if (c != '-')
            digits += c;
    }
    constexpr std::size_t kSerialDigits = 8;
    // Fewer than 8 hex digits after the dashes are removed give 0, as does a character that is not
    // a hex digit among the 8 chosen.
    if (digits.size() < kSerialDigits)
        return 0;
    // NTFS keeps its last 8 digits and other types keep their first 8. "1234-ABCD" on vfat gives
    // 0x1234ABCD; an NTFS "0123456789ABCDEF" gives 0x89ABCDEF.
    const std::size_t start = fileSystemType == "ntfs" ? digits.size() - kSerialDigits : 0;
    return HexNumber(std::string_view(digits).substr(start, kSerialDigits)).value_or(0);
}

std::string DecodeUdevText(std::string_view encoded)
{
    std::string text;
    for (std::size_t i = 0; i < encoded.size(); ++i) {
        // Only a complete "\xHH" is decoded, and i + 4 <= size makes sure both digits exist.
        // "My\x20Disk" gives "My Disk", with i stepping past the three characters after the
        // backslash. A backslash not followed by two hex digits is copied as it is.
        if (encoded.substr(i, 2) == "\\x" && i + 4 <= encoded.size()) {
            unsigned char byte = 0;
            const char* first = encoded.data() + i + 2;
            const auto [end, error] = std::from_chars(first, first + 2, byte, 16);
            if (error == std::errc{} && end == first + 2) {
                text += static_cast<char>(byte);
                i += 3;
                continue;
            }
        }
        text += encoded[i];
    }
    return text;
}

} // namespace platform
