#pragma once
// Everything the main window reaches outside itself, handed to Form1 in one piece: main() fills
// it with the real services, tests with fakes. A new outside service joins as one more member.

#include "DiskReaders.h"
#include "MessageBoxes.h"
#include "NotifyIcon.h"
#include "ProgramFolder.h"
#include "TickCount.h"
#include "VolumeBackend.h"
#include "WindowCalls.h"

#include <string>

struct Form1Services {
    platform::MessageBoxes& Boxes;      // the help texts and the drop warning
    DiskReaders Disk;                   // the drive positions, over the back end main() built
    std::string DecimalSeparator = "."; // the user's, for the capacity line
    platform::ProgramFolder& Files;     // where the state file and the report live
    platform::NotificationArea& Tray;   // the desktop's notification area
    WindowCalls& Window;                // the window's handle, icon, foreground and popup menu
    platform::VolumeBackend& Volumes;   // the volumes behind the drive letters
    platform::TickCounter& Ticks;       // the time since the system started
};
