/*
 * Builds a table of drive positions from sysfs and answers questions about a position from that
 * table. NVMe controllers come first, sorted by address, followed by libata devices sorted by port
 * and device number. Node names are not stored: each request finds them by walking the ata_port's
 * host, target and unit folders, or takes the NVMe controller's name. Small parsers turn folder
 * names such as "dev3.0" or "1:0:3:0" into numbers and reject anything else.
 */
#include "DriveTopology.h"

#include "SysfsLine.h"

#include <algorithm>
#include <charconv>
#include <system_error>
#include <tuple>

namespace platform::ata {
namespace {

namespace fs = std::filesystem;

std::vector<std::string> EntriesOf(const fs::path& folder)
{
    std::vector<std::string> names;
    std::error_code error;
    // A read error ends the loop and keeps the names read so far; a folder that cannot be opened
    // gives none.
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error))
        names.push_back(it->path().filename().string());
    // Sorting makes both the slot order and the first match in AtaNodeNameOf independent of the
    // order the directory lists entries in.
    std::sort(names.begin(), names.end());
    return names;
}

// Splits "1:0:3" style names of non-negative decimal numbers; nothing on anything else.
std::optional<std::vector<int>> NumbersOf(std::string_view text, char separator)
{
    std::vector<int> numbers;
    while (true) {
        int number = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
        // Rejects a sign, an out-of-range number and an empty piece. Example: "1:0:3" gives
        // {1,0,3}, but for "1:0:" the last loop sees an empty text and fails.
        if (error != std::errc{} || end == text.data() || number < 0)
            return std::nullopt;
        numbers.push_back(number);
        text.remove_prefix(static_cast<std::size_t>(end - text.data()));
        if (text.empty())
            return numbers;
        if (text.front() != separator)
            return std::nullopt;
        text.remove_prefix(1);
    }
}

std::optional<std::vector<int>> NumbersAfter(std::string_view name, std::string_view prefix,
                                             char separator)
{
    if (!name.starts_with(prefix))
        return std::nullopt;
    return NumbersOf(name.substr(prefix.size()), separator);
}

DriveClass ClassOf(const fs::path& deviceDir)
{
    // A missing class file reads as "" and gives None.
    const std::string name = SysfsLine(deviceDir / "class").value_or("");
    if (name == "ata" || name == "zac")
        return DriveClass::Disk;
    if (name == "atapi")
        return DriveClass::Packet;
    return DriveClass::None;
}

bool IsPlainNodeName(const std::string& name)
{
    // Only lowercase letters and digits pass, so a name appended to devRoot cannot hold '/' or
    // '.'.
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    });
}

// The node of the SCSI device that libata made for a device: its block device when a
// driver (sd, sr) claimed it, else its generic SCSI node.
std::string AtaNodeNameOf(const fs::path& sysfsRoot, int port, int device)
{
    const fs::path portDir =
        sysfsRoot / "class/ata_port" / ("ata" + std::to_string(port)) / "device";
    for (const std::string& host : EntriesOf(portDir)) {
        if (!host.starts_with("host"))
            continue;
        for (const std::string& target : EntriesOf(portDir / host)) {
            const auto address = NumbersAfter(target, "target", ':');
            // The target's three numbers must have 0 in the middle and the device number last; for
            // device 1 on SCSI host 4 that is "target4:0:1".
            if (!address || address->size() != 3 || (*address)[1] != 0 || (*address)[2] != device)
                continue;
            for (const std::string& unit : EntriesOf(portDir / host / target)) {
                const auto lun = NumbersOf(unit, ':');
                if (!lun || lun->size() != 4 || (*lun)[3] != 0)
                    continue;
                const fs::path unitDir = portDir / host / target / unit;
                // block is tried before scsi_generic, and the first sorted name is taken; the
                // empty string returned below means no node, which DeviceNodeAt turns into
                // nothing.
                for (const char* kind : {"block", "scsi_generic"}) {
                    const auto nodes = EntriesOf(unitDir / kind);
                    if (!nodes.empty() && IsPlainNodeName(nodes.front()))
                        return nodes.front();
                }
            }
        }
    }
    return {};
}

struct NvmeController {
    std::string address; // "0000:01:00.0" for a PCI controller; empty when unreadable
    std::string name;    // "nvme0"
};

// The kernel's NVMe controllers (class/nvme/NAME/address) in address order; one whose address
// cannot be read goes last, by name.
std::vector<NvmeController> NvmeControllersOf(const fs::path& sysfsRoot)
{
    std::vector<NvmeController> controllers;
    for (const std::string& name : EntriesOf(sysfsRoot / "class/nvme")) {
        const auto number = NumbersAfter(name, "nvme", '.');
        // Only a single number after "nvme" passes: "nvme0" is kept, while "nvme0n1" fails at 'n'
        // and is skipped.
        if (!number || number->size() != 1)
            continue;
        controllers.push_back(
            {SysfsLine(sysfsRoot / "class/nvme" / name / "address").value_or(""), name});
    }
    std::sort(controllers.begin(), controllers.end(), [](const auto& a, const auto& b) {
        // Ordering by the empty flag first puts controllers with an address before those without;
        // then "0000:01:00.0" sorts before "0000:05:00.0" as strings, and the name breaks ties.
        return std::tuple(a.address.empty(), a.address, a.name) <
               std::tuple(b.address.empty(), b.address, b.name);
    });
    return controllers;
}

} // namespace

DriveTopology::DriveTopology(std::filesystem::path sysfsRoot) : sysfsRoot_(std::move(sysfsRoot))
{
    for (const auto& controller : NvmeControllersOf(sysfsRoot_))
        slots_.push_back({DriveClass::Nvme, 0, 0, controller.name, controller.address});
    const bool withNvme = !slots_.empty();

    std::vector<Slot> ata;
    const fs::path devices = sysfsRoot_ / "class/ata_device";
    for (const std::string& name : EntriesOf(devices)) {
        // "devP.D" on a port's own link; devices behind a port multiplier ("devP.L.D") are
        // not part of the numbering.
        const auto address = NumbersAfter(name, "dev", '.');
        // Exactly two numbers: "dev3.0" becomes port 3, device 0, while "dev3.1.0" is left out.
        if (address && address->size() == 2)
            ata.push_back({ClassOf(devices / name), (*address)[0], (*address)[1], {}, {}});
    }
    std::sort(ata.begin(), ata.end(), [](const Slot& a, const Slot& b) {
        return std::tie(a.port, a.device) < std::tie(b.port, b.device);
    });
    for (const Slot& slot : ata)
        if (!withNvme || slot.deviceClass != DriveClass::None)
            slots_.push_back(slot);
}

DriveClass DriveTopology::ClassAt(int position) const
{
    // A position must be below kPositionCount and also exist in slots_.
    if (position < 0 || position >= kPositionCount ||
        static_cast<std::size_t>(position) >= slots_.size())
        return DriveClass::None;
    return slots_[static_cast<std::size_t>(position)].deviceClass;
}

std::uint8_t DriveTopology::DeviceMap() const
{
    unsigned map = 0;
    for (int position = 0; position < kPositionCount; ++position) {
        const DriveClass deviceClass = ClassAt(position);
        // Example: positions Disk, None, Packet, Nvme set bits 0, 2 and 6, which gives 0x45.
        if (deviceClass == DriveClass::Disk || deviceClass == DriveClass::Packet)
            map |= 1u << position;
        if (deviceClass == DriveClass::Packet)
            map |= 1u << (position + 4);
    }
    return static_cast<std::uint8_t>(map);
}

std::string DriveTopology::NodeNameOf(const Slot& slot) const
{
    if (slot.deviceClass == DriveClass::Nvme)
        return slot.nvme;
    return AtaNodeNameOf(sysfsRoot_, slot.port, slot.device);
}

std::optional<std::filesystem::path>
DriveTopology::DeviceNodeAt(int position, const std::filesystem::path& devRoot) const
{
    if (ClassAt(position) == DriveClass::None)
        return std::nullopt;
    // ClassAt returned something other than None, so the position is a valid index into slots_.
    const std::string name = NodeNameOf(slots_[static_cast<std::size_t>(position)]);
    if (name.empty())
        return std::nullopt;
    return devRoot / name;
}

std::vector<std::string> DriveTopology::DevicesBeyondPositions() const
{
    std::vector<std::string> names;
    // Starts past the reachable positions; None slots can only be here when no NVMe drive exists.
    for (std::size_t at = kPositionCount; at < slots_.size(); ++at) {
        const Slot& slot = slots_[at];
        if (slot.deviceClass == DriveClass::None)
            continue;
        std::string where = slot.address;
        if (slot.deviceClass != DriveClass::Nvme) {
            where = "ata" + std::to_string(slot.port);
            if (slot.device != 0)
                where += "." + std::to_string(slot.device);
        }
        const std::string node = NodeNameOf(slot);
        // Example: port 5, device 1 with node sdc gives "sdc (ata5.1)"; with no node it gives just
        // "ata5.1".
        names.push_back(node.empty() ? where : node + " (" + where + ")");
    }
    return names;
}

} // namespace platform::ata
