#include "mSMARTCall.h"

#include "DriveDecoding.h"
#include "DriveSectors.h"

DriveReport ReadDrive(platform::DiskBackend& disk, DriveSlot slot)
{
    try {
        return DecodeDriveReport(ReadDriveSectors(disk, slot));
    } catch (...) {
        return {}; // out of memory while building the report: report nothing rather than fail
    }
}
