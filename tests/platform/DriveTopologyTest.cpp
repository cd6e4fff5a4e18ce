/*
 * Checks how DriveTopology turns a sysfs tree, built by FakeSysfs, into four drive positions.
 * DeviceMap gives one bit per occupied position and a second bit, four higher, for an ATAPI drive.
 * DeviceNodeAt names the node under a given dev folder, or nothing when a position has no usable
 * node. DevicesBeyondPositions lists the drives left over. NVMe controllers, ordered by PCI
 * address, take positions ahead of ATA devices, and pushing ATA devices out of the four positions
 * adds them to the leftover list.
 */
#include "DriveTopology.h"
#include "FakeSysfs.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>

using namespace platform::ata;

TEST(DriveTopology, LegacyIdeBusGivesMasterAndSlaveOfBothChannels)
{
    FakeSysfs sysfs;
    sysfs.AddDevice(1, 0, "ata", "sda");
    sysfs.AddDevice(1, 1, "atapi", "sr0");
    sysfs.AddDevice(2, 0, "none");
    sysfs.AddDevice(2, 1, "ata", "sdb");
    const DriveTopology topology(sysfs.Root());

    // Port 1 gives positions 0 and 1 and port 2 gives positions 2 and 3: the ATA disk at 0 sets
    // 0x01, the ATAPI drive at 1 sets 0x02 and 0x20, the "none" device at 2 sets nothing, and the
    // disk at 3 sets 0x08.
    EXPECT_EQ(topology.DeviceMap(), 0x01 | 0x02 | 0x20 | 0x08);
    EXPECT_EQ(topology.DeviceNodeAt(0, "/dev"), std::filesystem::path("/dev/sda"));
    EXPECT_EQ(topology.DeviceNodeAt(1, "/dev"), std::filesystem::path("/dev/sr0"));
    EXPECT_EQ(topology.DeviceNodeAt(2, "/dev"), std::nullopt);
    EXPECT_EQ(topology.DeviceNodeAt(3, "/dev"), std::filesystem::path("/dev/sdb"));
}

TEST(DriveTopology, OnePerPortOrderedByPortNumberNotByName)
{
    FakeSysfs sysfs;
    // Ports are added out of order, so the positions can only come out sorted if DriveTopology
    // orders by port number; "sd10" sorted as a string would come before "sd2".
    for (int port : {10, 2, 1, 3})
        sysfs.AddDevice(port, 0, "ata", "sd" + std::to_string(port));
    sysfs.AddDevice(4, 0, "zac", "sdz");
    sysfs.AddDevice(5, 0, "ata", "sd5"); // a fifth port lies beyond the four positions
    sysfs.AddDevice(6, 0, "none");
    sysfs.AddDevice(6, 1, "ata"); // no driver has made a node for it yet
    // A device behind a port multiplier ("devP.L.D") takes no position.
    std::filesystem::create_directories(sysfs.Root() / "class/ata_device/dev1.15.0");
    std::ofstream(sysfs.Root() / "class/ata_device/dev1.15.0/class") << "ata\n";
    const DriveTopology topology(sysfs.Root());

    // With one device per port, ports 1 to 4 fill positions 0 to 3, and a "zac" device counts as a
    // disk.
    EXPECT_EQ(topology.DeviceNodeAt(0, "/dev"), std::filesystem::path("/dev/sd1"));
    EXPECT_EQ(topology.DeviceNodeAt(1, "/dev"), std::filesystem::path("/dev/sd2"));
    EXPECT_EQ(topology.DeviceNodeAt(2, "/dev"), std::filesystem::path("/dev/sd3"));
    EXPECT_EQ(topology.DeviceNodeAt(3, "/dev"), std::filesystem::path("/dev/sdz"));
    EXPECT_EQ(topology.DeviceMap(), 0x0F);
    EXPECT_EQ(topology.DeviceNodeAt(4, "/dev"), std::nullopt);
    // Leftovers are listed in port order as "node (ataP)", or "ataP.D" when no node exists; the
    // device behind the port multiplier appears neither here nor in a position.
    EXPECT_EQ(topology.DevicesBeyondPositions(),
              (std::vector<std::string>{"sd5 (ata5)", "ata6.1", "sd10 (ata10)"}));
}

TEST(DriveTopology, UsesTheGenericNodeWhenNoDriverClaimedTheDevice)
{
    FakeSysfs sysfs;
    sysfs.AddDevice(1, 0, "ata", "sg3", "scsi_generic");
    // With no block node, the scsi_generic node is the one handed out.
    EXPECT_EQ(DriveTopology(sysfs.Root()).DeviceNodeAt(0, "/dev"),
              std::filesystem::path("/dev/sg3"));
}

TEST(DriveTopology, HoldsNothingItCannotUse)
{
    FakeSysfs sysfs;
    sysfs.AddDevice(1, 0, "ata");                   // no SCSI device (yet)
    sysfs.AddDevice(1, 1, "pmp", "sdq");            // a port multiplier is not a drive
    sysfs.AddDevice(2, 0, "ata", "SDA..", "block"); // a name that is not a plain node name
    const DriveTopology topology(sysfs.Root());

    // A device without a node, or with a name that is not a plain node name, still sets its
    // presence bit (0x01 and 0x04), yet DeviceNodeAt gives nothing for it; the "pmp" device sets
    // no bit.
    EXPECT_EQ(topology.DeviceMap(), 0x01 | 0x04); // present, but not openable
    // Positions -1 and 4 lie outside 0 to 3 and also give nothing instead of failing.
    for (int position = -1; position <= 4; ++position)
        EXPECT_EQ(topology.DeviceNodeAt(position, "/dev"), std::nullopt) << position;
}

TEST(DriveTopology, MissingSysfsMeansNoDevices)
{
    // A root that does not exist gives an empty topology rather than an error.
    const DriveTopology topology("/nonexistent/sysfs");
    EXPECT_EQ(topology.DeviceMap(), 0);
    EXPECT_EQ(topology.ClassAt(0), DriveClass::None);
    EXPECT_TRUE(topology.DevicesBeyondPositions().empty());
}

// NVMe drives come first, by PCI address; with them, empty ATA ports take no position, so a
// machine whose only disk is NVMe has it at Primary Master whatever its SATA ports.
TEST(DriveTopology, NvmeDrivesFirstByAddressThenThePresentAtaDevices)
{
    using Nodes = std::array<const char*, 4>;
    // Each machine describes how to build a sysfs tree, the node expected at each position ("" for
    // none), the expected DeviceMap, and the leftover list.
    const struct {
        const char* what;
        std::function<void(FakeSysfs&)> build;
        Nodes nodes;
        std::uint8_t deviceMap;
        std::vector<std::string> beyond;
    } machines[] = {
        {"only an NVMe drive, six empty SATA ports",
         [](FakeSysfs& s) {
             s.AddNvme("nvme0", "0000:01:00.0");
             for (int port = 1; port <= 6; ++port)
                 s.AddDevice(port, 0, "none");
         },
         {"/dev/nvme0", "", "", ""},
         0x00,
         {}},
        {"two NVMe drives, the later address probed first",
         [](FakeSysfs& s) {
             s.AddNvme("nvme0", "0000:05:00.0");
             s.AddNvme("nvme1", "0000:01:00.0");
         },
         {"/dev/nvme1", "/dev/nvme0", "", ""},
         0x00,
         {}},
        {"NVMe beside a SATA disk and a DVD drive on later ports",
         [](FakeSysfs& s) {
             s.AddNvme("nvme0", "0000:02:00.0");
             s.AddDevice(1, 0, "none");
             s.AddDevice(3, 0, "ata", "sda");
             s.AddDevice(4, 0, "none");
             s.AddDevice(5, 0, "atapi", "sr0");
         },
         {"/dev/nvme0", "/dev/sda", "/dev/sr0", ""},
         0x02 | 0x04 | 0x40,
         {}},
        {"more drives than positions",
         [](FakeSysfs& s) {
             for (int n = 0; n < 4; ++n)
                 s.AddNvme("nvme" + std::to_string(n), "0000:0" + std::to_string(n + 1) + ":00.0");
             // Address 0000:00:1d.0 sorts before 0000:01:00.0, so nvme4 takes position 0 and nvme3
             // is pushed out along with sda, listed as "name (address)".
             s.AddNvme("nvme4", "0000:00:1d.0");
             s.AddDevice(1, 0, "ata", "sda");
         },
         {"/dev/nvme4", "/dev/nvme0", "/dev/nvme1", "/dev/nvme2"},
         0x00,
         {"nvme3 (0000:04:00.0)", "sda (ata1)"}},
        {"no NVMe drive: every port keeps its position, empty or not",
         [](FakeSysfs& s) {
             s.AddDevice(1, 0, "none");
             s.AddDevice(2, 0, "ata", "sda");
             // A class/nvme entry with no address file does not count as a controller, so the
             // ports keep their places and the empty port 1 still holds position 0.
             std::filesystem::create_directories(s.Root() / "class/nvme/nvme-fabrics");
         },
         {"", "/dev/sda", "", ""},
         0x02,
         {}},
    };
    for (const auto& machine : machines) {
        // A fresh tree for each machine keeps one machine's files from leaking into the next.
        FakeSysfs sysfs;
        machine.build(sysfs);
        const DriveTopology topology(sysfs.Root());
        for (int position = 0; position < 4; ++position) {
            const auto node = topology.DeviceNodeAt(position, "/dev");
            // An empty optional is compared as "", matching the table's marker for an empty
            // position.
            EXPECT_EQ(node ? node->string() : "", machine.nodes[static_cast<std::size_t>(position)])
                << machine.what << ", position " << position;
        }
        EXPECT_EQ(topology.DeviceMap(), machine.deviceMap) << machine.what;
        EXPECT_EQ(topology.DevicesBeyondPositions(), machine.beyond) << machine.what;
    }
}
