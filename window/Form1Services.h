#pragma once
// Everything the main window reaches outside itself, handed to Form1 in one piece: main() fills
// it with the real services, tests with fakes. A new outside service joins as one more member.

#include "MessageBoxes.h"
#include "NotifyIcon.h"
#include "ProgramFolder.h"
#include "WindowCalls.h"
#include "mSMARTCall.h"

#include <functional>
#include <string>

using DriveReader = std::function<DriveReport(DriveSlot)>;

struct Form1Services {
    MessageBoxes& Boxes;
    DriveReader ReadDrive = ::ReadDrive; // over the disk back end main() installed
    std::string DecimalSeparator = ".";  // the user's, for the capacity line
    platform::ProgramFolder& Files;      // where the state file lives
    platform::NotificationArea& Tray;    // the desktop's notification area
    WindowCalls& Window;                 // the window's handle, icon, foreground and popup menu
};
