#pragma once
// A disk back end as functions: ReadDrive over it, what it noted at its latest read, and the
// drive's self-tests. The main window is handed these, bound to the back end main() built; its
// tests hand it fakes instead.

#include "SelfTests.h"
#include "mSMARTCall.h"

#include <functional>
#include <optional>

using DriveReader = std::function<DriveReport(DriveSlot)>;
using PositionNoteReader = std::function<platform::PositionNote(DriveSlot)>;
using SelfTestsReader = std::function<std::optional<DriveSelfTests>(DriveSlot)>;

struct DiskReaders {
    // What a drive position holds.
    DriveReader ReadDrive;
    // What the back end noted of a position at its latest read: its device node ("/dev/nvme0"),
    // what the read could not return, a sensor's temperature, what stood in the way of the read
    // ("needs administrator rights or the Quillaro disk service"); empty where it notes nothing.
    PositionNoteReader PositionNote = [](DriveSlot) { return platform::PositionNote(); };
    // A drive's own tests: what it runs, the one running and its self-test log, read with
    // read-only requests; nothing where no drive answers. Each call opens the drive afresh, so
    // the position's note is to be taken before it.
    SelfTestsReader ReadSelfTests = [](DriveSlot) { return std::optional<DriveSelfTests>(); };
};

// The readers over `disk`, which must outlive them. The notes are asked of the back end at each
// call, so they are always those of its latest read.
DiskReaders ReadersOver(platform::DiskBackend& disk);
