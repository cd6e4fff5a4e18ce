#pragma once
// What the machine's back end noticed while reading drives that drive access cannot say: why
// real drives could not be reached at all, the reads a present drive failed, with the kernel's
// answer, the devices that no position reaches and the device node behind each position.
// Command-line tools print them; the window shows the node and the position's own access
// problem in the tooltip of each position (the problem where it left one "Not Installed"), as
// drive access reports failure only through the report's empty fields.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace platform {

struct FailedRead {
    int position = 0;
    std::string command; // "IDENTIFY DEVICE"
    std::string reason;  // what the kernel reported
};

struct PositionNote {
    std::string DeviceNode; // "/dev/nvme0", "/dev/sda"; empty where there is none
    // What the read of a drive that did answer could not return, as a user is told it
    // ("health log needs the NVMe helper"); empty when nothing is missing.
    std::string Shortfall;
    // The drive's temperature from a sensor the system reads without privilege, for a drive
    // whose own figures could not be read.
    std::optional<std::int32_t> SensorCelsius;
    // What stood in the way of reading the drive at this position at its latest read (a missing
    // helper, no permission, a drive that did not answer), as one line for the user; empty when
    // nothing did.
    std::string AccessProblem;
};

struct DriveReadNotes {
    // A missing helper or no permission, as one line for the user: the latest met at any
    // position (each position's own is in its note); empty while nothing stood in the way.
    std::string AccessProblem;
    // The latest failure of each command at each position, oldest first: a program that keeps
    // re-reading a failing drive keeps no growing list.
    std::vector<FailedRead> FailedReads;
    // As "sdc (ata5)", from the back end's latest look at the machine's devices.
    std::vector<std::string> DevicesLeftOut;
    // What the back end knows of each position beyond what a read returns, from the same look;
    // none from a back end that has nothing to tell.
    std::vector<PositionNote> Positions;

    // The note of `position`, or an empty one.
    PositionNote At(int position) const;
    // The note of `position` to write to, added with those before it where the notes end sooner.
    PositionNote& NoteAt(int position);

    // Keeps `problem` as what stood in the way at `position`, and as the latest of all.
    void AddAccessProblem(int position, std::string problem);

    // Keeps `failure` as the latest of its command at its position.
    void AddFailedRead(FailedRead failure);
};

} // namespace platform
