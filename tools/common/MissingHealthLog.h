#pragma once
// What the console tools say of an NVMe drive that came without its health log, from what the
// back end noted of its read, so that quillaro-dump and quillaro-check tell the same case alike.

#include "DriveReadNotes.h"

#include <string>
#include <string_view>

// The dump's "Health log" field: "not read" where the back end noted what the read could not
// return (the dump says it after the drive's kind), else "refused by the drive".
std::string_view HealthLogField(const platform::PositionNote& note);

// Why the drive at `position` has no health log, as one line that names the position: what the
// back end noted of the position, else that the drive refused the log; then what stood in the
// way at that position, if anything. For an NVMe drive read without its helper:
//   "Primary Master: health log needs the NVMe helper; no permission for NVMe admin commands: ..."
std::string MissingHealthLogLine(const platform::DriveReadNotes& notes, int position);
