#pragma once
// What the machine's back end noticed while reading drives that drive access cannot say: the
// reads a present drive failed, with the kernel's answer, and the ATA devices that no position
// reaches. Command-line tools print them; the window never shows them, as drive access reports
// failure only through the report's empty fields.

#include <string>
#include <vector>

namespace platform {

struct FailedRead {
    int position = 0;
    std::string command; // "IDENTIFY DEVICE"
    std::string reason;  // what the kernel reported
};

// The latest failure of each command at each position, oldest first: a program that keeps
// re-reading a failing drive keeps no growing list.
std::vector<FailedRead> FailedReads();
void ReportFailedRead(FailedRead failure);

// As "sdc (ata5)", from the back end's latest look at the machine's devices.
std::vector<std::string> DevicesLeftOut();
void ReportDevicesLeftOut(std::vector<std::string> devices);

} // namespace platform
