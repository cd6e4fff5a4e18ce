#pragma once
// Saving a position's sectors as a blob file that a drive set (or skdump --load) can replay.

#include "mSMARTCall.h"

#include <filesystem>
#include <string>

// Reads the position through the active disk back end and writes its sectors to `file`,
// which must not exist yet. Returns an empty text on success, else what went wrong.
std::string SavePositionBlob(DriveSlot slot, const std::filesystem::path& file);
