#pragma once
// What the machine's back end noticed while reading drives that drive access cannot say: why
// real drives could not be reached at all, the reads a present drive failed, with the kernel's
// answer, and the ATA devices that no position reaches. Command-line tools print them; the
// window shows only the access problem, in the tooltip of a position it left "Not Installed",
// as drive access reports failure only through the report's empty fields.

#include <map>
#include <string>
#include <vector>

namespace platform {

struct FailedRead {
    int position = 0;
    std::string command; // "IDENTIFY DEVICE"
    std::string reason;  // what the kernel reported
};

struct DriveReadNotes {
    // A missing helper or no permission, as one line for the user; empty while nothing stood in
    // the way.
    std::string AccessProblem;
    // The latest failure of each command at each position, oldest first: a program that keeps
    // re-reading a failing drive keeps no growing list.
    std::vector<FailedRead> FailedReads;
    // As "sdc (ata5)", from the back end's latest look at the machine's devices.
    std::vector<std::string> DevicesLeftOut;
    // The device node behind each position opened, as "/dev/sda"; none where the back end has
    // no node to name (a simulated drive, Windows' own driver).
    std::map<int, std::string> DeviceNodes;

    // Keeps `failure` as the latest of its command at its position.
    void AddFailedRead(FailedRead failure);
};

} // namespace platform
