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

std::string DriveReadNotes::DeviceNodeAt(int position) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= DeviceNodes.size())
        return {};
    return DeviceNodes[static_cast<std::size_t>(position)];
}

} // namespace platform
