#pragma once
// Which of the kernel's drives stands at each of the four positions: read from sysfs, never
// from anything a caller passes in.
//
// Without NVMe drives, positions count libata's devices in order of port and device number,
// empty ones too, so on a legacy IDE controller 0 to 3 are Primary Master, Primary Slave,
// Secondary Master and Secondary Slave, and on AHCI they are the first four ports. With NVMe
// drives, they come first, ordered by their controllers' PCI addresses (not by the kernel's
// numbering, which follows the order of probing), and the ATA and packet devices that are
// present follow in the same port order; empty ports then take no position.

#include "DriverKit.h"

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::ata {

enum class DriveClass { None, Disk, Packet, Nvme };

class DriveTopology {
public:
    // Lists the devices below sysfsRoot ("/sys" on a live system; a fabricated tree in tests).
    explicit DriveTopology(std::filesystem::path sysfsRoot);

    // A position beyond the devices the kernel knows holds nothing.
    DriveClass ClassAt(int position) const;

    // Bits 0-3: an ATA or packet device at positions 0-3; bits 4-7: that device is a packet
    // (ATAPI) device. Built the way the IDE driver reports it: NVMe drives have no bit.
    std::uint8_t DeviceMap() const;

    // The node under devRoot ("/dev/sda", "/dev/sr0", "/dev/sg1", "/dev/nvme0") of the
    // position's device, looked up when asked; nothing when the position holds no device that
    // has one.
    std::optional<std::filesystem::path> DeviceNodeAt(int position,
                                                      const std::filesystem::path& devRoot) const;

    // The devices after the first four, which no position reaches: ATA and packet devices
    // named by node and port as "sdc (ata5)" (a second device on a port as "ata5.1"; just the
    // port when no driver made a node), NVMe drives as "nvme4 (0000:05:00.0)".
    std::vector<std::string> DevicesBeyondPositions() const;

private:
    struct Slot {
        DriveClass deviceClass = DriveClass::None;
        int port = 0; // ATA: the libata port and device number
        int device = 0;
        std::string nvme;    // NVMe: the controller's name ("nvme0")
        std::string address; // NVMe: its PCI address
    };

    std::string NodeNameOf(const Slot& slot) const;

    std::filesystem::path sysfsRoot_;
    std::vector<Slot> slots_; // every position in order, also those beyond the first four
};

} // namespace platform::ata
