#include "mSMARTCall.h"

#include "DriveDecoding.h"
#include "DriveSectors.h"

DriveReport ReadDrive(DriveSlot slot)
{
    try {
        return DecodeDriveReport(ReadDriveSectors(slot));
    } catch (...) {
        return {}; // out of memory while building the report: report nothing rather than fail
    }
}
