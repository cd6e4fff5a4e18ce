#pragma once
// Where the kernel's ATA devices are: read from sysfs, never from anything a caller passes in.
// Positions count libata's devices in order of port and device number, so on a legacy IDE
// controller 0 to 3 are Primary Master, Primary Slave, Secondary Master and Secondary Slave,
// and on AHCI they are the first four ports.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::ata {

constexpr int kPositionCount = 4;

enum class AtaDeviceClass { None, Disk, Packet };

struct AtaPosition {
    AtaDeviceClass deviceClass = AtaDeviceClass::None;
    std::string deviceName; // kernel name of its node under /dev ("sda", "sr0", "sg1"), or ""
};

class AtaTopology {
public:
    // Reads the tree below sysfsRoot ("/sys" on a live system; a fabricated tree in tests).
    explicit AtaTopology(const std::filesystem::path& sysfsRoot);

    // The position's device; a position beyond the devices the kernel knows holds nothing.
    AtaPosition At(int position) const;

    // Bits 0-3: an ATA or packet device at positions 0-3; bits 4-7: that device is a packet
    // (ATAPI) device. Built the way the IDE driver reports it.
    std::uint8_t DeviceMap() const;

private:
    std::vector<AtaPosition> positions_;
};

// The device node of a position, or nothing when the position holds no usable ATA device.
std::optional<std::filesystem::path> DeviceNodeOf(const AtaPosition& position,
                                                  const std::filesystem::path& devRoot);

} // namespace platform::ata
