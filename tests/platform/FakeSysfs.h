#pragma once
// A throw-away sysfs tree with libata's layout: class/ata_device/devP.D/class and, for each
// present device, class/ata_port/ataP/device/hostH/targetH:0:D/H:0:D:0/<block|scsi_generic>/NAME;
// and with the NVMe driver's: class/nvme/NAME/{address,dev} and the namespaces below it; and
// the device numbers of nodes, class/{block,scsi_generic}/NAME/dev.

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

class FakeSysfs {
public:
    FakeSysfs()
        : root_(std::filesystem::temp_directory_path() /
                ("quillaro-sysfs-" + std::to_string(getpid()) + "-" + std::to_string(counter_++)))
    {
        std::filesystem::create_directories(root_ / "class/ata_device");
    }
    ~FakeSysfs() { std::filesystem::remove_all(root_); }
    FakeSysfs(const FakeSysfs&) = delete;
    FakeSysfs& operator=(const FakeSysfs&) = delete;

    const std::filesystem::path& Root() const { return root_; }

    // deviceClass as libata writes it ("ata", "atapi", "none", ...); node "" for no SCSI device.
    void AddDevice(int port, int device, const std::string& deviceClass,
                   const std::string& node = "", const std::string& nodeKind = "block")
    {
        const auto deviceDir = root_ / "class/ata_device" /
                               ("dev" + std::to_string(port) + "." + std::to_string(device));
        std::filesystem::create_directories(deviceDir);
        std::ofstream(deviceDir / "class") << deviceClass << '\n';
        if (node.empty())
            return;
        const std::string host = std::to_string(port - 1);
        const std::string address = host + ":0:" + std::to_string(device);
        std::filesystem::create_directories(
            root_ / "class/ata_port" / ("ata" + std::to_string(port)) / "device" / ("host" + host) /
            ("target" + address) / (address + ":0") / nodeKind / node);
    }

    // An NVMe controller: its name ("nvme0"), PCI address and device number ("242:0").
    void AddNvme(const std::string& name, const std::string& address,
                 const std::string& number = "242:0")
    {
        const auto controller = root_ / "class/nvme" / name;
        std::filesystem::create_directories(controller);
        std::ofstream(controller / "address") << address << '\n';
        std::ofstream(controller / "dev") << number << '\n';
    }

    // A namespace of an NVMe controller: its block device, listed below the controller.
    void AddNamespace(const std::string& controller, const std::string& name,
                      const std::string& number)
    {
        std::filesystem::create_directories(root_ / "class/nvme" / controller / name);
        DescribeNode("block", name, number);
    }

    // The device number of a node, under class/<kind> ("block" or "scsi_generic").
    void DescribeNode(const std::string& kind, const std::string& name, const std::string& number)
    {
        std::filesystem::create_directories(root_ / "class" / kind / name);
        std::ofstream(root_ / "class" / kind / name / "dev") << number << '\n';
    }

    // What the NVMe driver tells any user of a controller: its texts, padded as sysfs pads
    // them, and its hwmon sensor's reading in thousandths of a degree, when there is one.
    void DescribeNvme(const std::string& name, const std::string& model, const std::string& serial,
                      const std::string& firmware, const std::string& millidegrees = "")
    {
        const auto controller = root_ / "class/nvme" / name;
        std::ofstream(controller / "model") << model << "    \n";
        std::ofstream(controller / "serial") << serial << "  \n";
        std::ofstream(controller / "firmware_rev") << firmware << '\n';
        if (millidegrees.empty())
            return;
        std::filesystem::create_directories(controller / "hwmon3");
        std::ofstream(controller / "hwmon3/temp1_input") << millidegrees << '\n';
    }

private:
    static inline int counter_ = 0;
    std::filesystem::path root_;
};
