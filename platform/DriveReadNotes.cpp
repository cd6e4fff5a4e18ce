/*
 * AddFailedRead drops earlier failures of the same command and position before appending, so each
 * pair appears once, newest last.
 */
#include "DriveReadNotes.h"

#include <utility>

namespace platform {

void DriveReadNotes::AddFailedRead(FailedRead failure)
{
    std::erase_if(FailedReads, [&](const FailedRead& earlier) {
        return earlier.position == failure.position && earlier.command == failure.command;
    });
    FailedReads.push_back(std::move(failure));
}

PositionNote DriveReadNotes::At(int position) const
{
    // Out-of-range positions give a default note.
    if (position < 0 || static_cast<std::size_t>(position) >= Positions.size())
        return {};
    return Positions[static_cast<std::size_t>(position)];
}

} // namespace platform
