#pragma once
// Saving a position's sectors as a blob file that a drive set (or skdump --load) can replay.

#include "DiskBackend.h"
#include "mSMARTCall.h"

#include <filesystem>
#include <string>

// Reads the position through `disk` and writes its sectors to `file`, which must not exist yet.
// Returns an empty text on success, else what went wrong.
std::string SavePositionBlob(platform::DiskBackend& disk, DriveSlot slot,
                             const std::filesystem::path& file);
