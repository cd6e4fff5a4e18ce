#pragma once
// A disk back end as functions: ReadDrive over it, and what it noted at its latest read. The main
// window is handed these, bound to the back end main() built; its tests hand it fakes instead.

#include "mSMARTCall.h"

#include <functional>

using DriveReader = std::function<DriveReport(DriveSlot)>;
using PositionNoteReader = std::function<platform::PositionNote(DriveSlot)>;

struct DiskReaders {
    // What a drive position holds.
    DriveReader ReadDrive;
    // What the back end noted of a position at its latest read: its device node ("/dev/nvme0"),
    // what the read could not return, a sensor's temperature, what stood in the way of the read
    // ("needs administrator rights or the Quillaro disk service"); empty where it notes nothing.
    PositionNoteReader PositionNote = [](DriveSlot) { return platform::PositionNote(); };
};

// The readers over `disk`, which must outlive them. The notes are asked of the back end at each
// call, so they are always those of its latest read.
DiskReaders ReadersOver(platform::DiskBackend& disk);
