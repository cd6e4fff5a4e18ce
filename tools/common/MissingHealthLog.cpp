/*
 * Both helpers decide from the same PositionNote: an empty Shortfall means the back end noted
 * nothing the read lacked, so the drive is said to have refused the log.
 */
#include "MissingHealthLog.h"

#include "PositionNames.h"

namespace {

constexpr std::string_view kRefused = "refused by the drive";

} // namespace

std::string_view HealthLogField(const platform::PositionNote& note)
{
    return note.Shortfall.empty() ? kRefused : "not read";
}

std::string MissingHealthLogLine(const platform::DriveReadNotes& notes, int position)
{
    const platform::PositionNote note = notes.At(position);
    std::string line(platform::PositionName(position));
    line += ": ";
    line += note.Shortfall.empty() ? "health log " + std::string(kRefused) : note.Shortfall;
    if (!note.AccessProblem.empty())
        line += "; " + note.AccessProblem;
    return line;
}
