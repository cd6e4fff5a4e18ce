#include "DriveTopology.h"
#include "FakeSysfs.h"

#include <gtest/gtest.h>

using namespace platform::ata;

TEST(DriveTopology, LegacyIdeBusGivesMasterAndSlaveOfBothChannels)
{
    FakeSysfs sysfs;
    sysfs.AddDevice(1, 0, "ata", "sda");
    sysfs.AddDevice(1, 1, "atapi", "sr0");
    sysfs.AddDevice(2, 0, "none");
    sysfs.AddDevice(2, 1, "ata", "sdb");
    const DriveTopology topology(sysfs.Root());

    EXPECT_EQ(topology.DeviceMap(), 0x01 | 0x02 | 0x20 | 0x08);
    EXPECT_EQ(topology.DeviceNodeAt(0, "/dev"), std::filesystem::path("/dev/sda"));
    EXPECT_EQ(topology.DeviceNodeAt(1, "/dev"), std::filesystem::path("/dev/sr0"));
    EXPECT_EQ(topology.DeviceNodeAt(2, "/dev"), std::nullopt);
    EXPECT_EQ(topology.DeviceNodeAt(3, "/dev"), std::filesystem::path("/dev/sdb"));
}

TEST(DriveTopology, OnePerPortOrderedByPortNumberNotByName)
{
    FakeSysfs sysfs;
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

    EXPECT_EQ(topology.DeviceNodeAt(0, "/dev"), std::filesystem::path("/dev/sd1"));
    EXPECT_EQ(topology.DeviceNodeAt(1, "/dev"), std::filesystem::path("/dev/sd2"));
    EXPECT_EQ(topology.DeviceNodeAt(2, "/dev"), std::filesystem::path("/dev/sd3"));
    EXPECT_EQ(topology.DeviceNodeAt(3, "/dev"), std::filesystem::path("/dev/sdz"));
    EXPECT_EQ(topology.DeviceMap(), 0x0F);
    EXPECT_EQ(topology.DeviceNodeAt(4, "/dev"), std::nullopt);
    EXPECT_EQ(topology.DevicesBeyondPositions(),
              (std::vector<std::string>{"sd5 (ata5)", "ata6.1", "sd10 (ata10)"}));
}

TEST(DriveTopology, UsesTheGenericNodeWhenNoDriverClaimedTheDevice)
{
    FakeSysfs sysfs;
    sysfs.AddDevice(1, 0, "ata", "sg3", "scsi_generic");
    EXPECT_EQ(DriveTopology(sysfs.Root()).DeviceNodeAt(0, "/dev"), std::filesystem::path("/dev/sg3"));
}

TEST(DriveTopology, HoldsNothingItCannotUse)
{
    FakeSysfs sysfs;
    sysfs.AddDevice(1, 0, "ata");                   // no SCSI device (yet)
    sysfs.AddDevice(1, 1, "pmp", "sdq");            // a port multiplier is not a drive
    sysfs.AddDevice(2, 0, "ata", "SDA..", "block"); // a name that is not a plain node name
    const DriveTopology topology(sysfs.Root());

    EXPECT_EQ(topology.DeviceMap(), 0x01 | 0x04); // present, but not openable
    for (int position = -1; position <= 4; ++position)
        EXPECT_EQ(topology.DeviceNodeAt(position, "/dev"), std::nullopt) << position;
}

TEST(DriveTopology, MissingSysfsMeansNoDevices)
{
    const DriveTopology topology("/nonexistent/sysfs");
    EXPECT_EQ(topology.DeviceMap(), 0);
    EXPECT_EQ(topology.ClassAt(0), DriveClass::None);
    EXPECT_TRUE(topology.DevicesBeyondPositions().empty());
}
