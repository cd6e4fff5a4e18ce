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

} // namespace platform
