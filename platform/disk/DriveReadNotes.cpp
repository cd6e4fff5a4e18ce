/*
 * Keeps what a back end noted while reading drives: failed reads kept once per position and
 * command, and notes per position that grow when written but read as empty past their end.
 */
#include "DriveReadNotes.h"

#include <utility>

namespace platform {

void DriveReadNotes::AddFailedRead(FailedRead failure)
{
    // Dropping the earlier entry before appending keeps one entry per pair, ordered by latest
    // failure.
    std::erase_if(FailedReads, [&](const FailedRead& earlier) {
        return earlier.position == failure.position && earlier.command == failure.command;
    });
    FailedReads.push_back(std::move(failure));
}

PositionNote DriveReadNotes::At(int position) const
{
    if (position < 0 || static_cast<std::size_t>(position) >= Positions.size())
        return {};
    return Positions[static_cast<std::size_t>(position)];
}

PositionNote& DriveReadNotes::NoteAt(int position)
{
    const auto index = static_cast<std::size_t>(position);
    // Writing position 3 into two notes grows them to four, leaving position 2 empty.
    if (index >= Positions.size())
        Positions.resize(index + 1);
    return Positions[index];
}

void DriveReadNotes::AddAccessProblem(int position, std::string problem)
{
    NoteAt(position).AccessProblem = problem;
    AccessProblem = std::move(problem);
}

} // namespace platform
