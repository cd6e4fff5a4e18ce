#pragma once
// Where the kernel's ATA devices are: read from sysfs, never from anything a caller passes in.
// Positions count libata's devices in order of port and device number, so on a legacy IDE
// controller 0 to 3 are Primary Master, Primary Slave, Secondary Master and Secondary Slave,
// and on AHCI they are the first four ports.

#include "DriverKit.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::ata {

enum class AtaDeviceClass { None, Disk, Packet };

class AtaTopology {
public:
    // Lists the devices below sysfsRoot ("/sys" on a live system; a fabricated tree in tests).
    explicit AtaTopology(std::filesystem::path sysfsRoot);

    // A position beyond the devices the kernel knows holds nothing.
    AtaDeviceClass ClassAt(int position) const;

    // Bits 0-3: an ATA or packet device at positions 0-3; bits 4-7: that device is a packet
    // (ATAPI) device. Built the way the IDE driver reports it.
    std::uint8_t DeviceMap() const;

    // The node under devRoot ("/dev/sda", "/dev/sr0", "/dev/sg1") of the position's device,
    // looked up when asked; nothing when the position holds no device that has one.
    std::optional<std::filesystem::path> DeviceNodeAt(int position,
                                                      const std::filesystem::path& devRoot) const;

    // The ATA and packet devices after the first four, which no position reaches, named by
    // node and port as "sdc (ata5)" (a second device on a port as "ata5.1"; just the port
    // when no driver made a node).
    std::vector<std::string> DevicesBeyondPositions() const;

private:
    struct Slot {
        int port = 0;
        int device = 0;
        AtaDeviceClass deviceClass = AtaDeviceClass::None;
    };

    std::filesystem::path sysfsRoot_;
    std::vector<Slot> slots_; // every device in port order, also those beyond the positions
};

} // namespace platform::ata
