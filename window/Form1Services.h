#pragma once
// Everything the main window reaches outside itself, handed to Form1 in one piece: main() fills
// it with the real services, tests with fakes. A new outside service joins as one more member.

#include "MessageBoxes.h"
#include "NotifyIcon.h"
#include "ProgramFolder.h"
#include "TickCount.h"
#include "Win32Volume.h"
#include "WindowCalls.h"
#include "mSMARTCall.h"

#include <functional>
#include <string>

// ReadDrive over the disk back end main() built, bound to it there.
using DriveReader = std::function<DriveReport(DriveSlot)>;
// Why the latest read reached no disk at all ("needs administrator rights or the Quillaro disk
// service"), from the same back end; empty while nothing stood in the way.
using AccessProblemReader = std::function<std::string()>;
// What the same back end noted of a position at its latest read: its device node ("/dev/nvme0"),
// what the read could not return, a sensor's temperature; empty where it notes nothing.
using PositionNoteReader = std::function<platform::PositionNote(DriveSlot)>;

struct Form1Services {
    platform::MessageBoxes& Boxes;      // the help texts and the drop warning
    DriveReader ReadDrive;              // what a drive position holds
    std::string DecimalSeparator = "."; // the user's, for the capacity line
    platform::ProgramFolder& Files;     // where the state file and the report live
    platform::NotificationArea& Tray;   // the desktop's notification area
    WindowCalls& Window;                // the window's handle, icon, foreground and popup menu
    platform::VolumeBackend& Volumes;   // the volumes behind the drive letters
    platform::TickCounter& Ticks;       // the time since the system started
    AccessProblemReader AccessProblem = [] { return std::string(); };
    PositionNoteReader PositionNote = [](DriveSlot) { return platform::PositionNote(); };
};
