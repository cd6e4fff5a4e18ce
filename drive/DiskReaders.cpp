/*
 * Binds the back end by reference into three lambdas, so each call queries it live.
 */
#include "DiskReaders.h"

DiskReaders ReadersOver(platform::DiskBackend& disk)
{
    return {.ReadDrive = [&disk](DriveSlot slot) { return ReadDrive(disk, slot); },
            .PositionNote = [&disk](DriveSlot slot) { return disk.Notes().At(slot); },
            .ReadSelfTests = [&disk](DriveSlot slot) { return ReadSelfTests(disk, slot); }};
}
