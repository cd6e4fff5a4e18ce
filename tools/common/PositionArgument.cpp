/*
 * Turns a position argument into 0 to 3, either from one digit or by name lookup after each '-'
 * becomes a blank.
 */
#include "PositionArgument.h"

#include "sim/DriveSet.h"

#include <algorithm>

int ParsePosition(const std::string& text)
{
    // "03" or "4" is not taken as a digit here; it falls through to the name lookup.
    if (text.size() == 1 && text[0] >= '0' && text[0] <= '3')
        return text[0] - '0';
    std::string name = text;
    std::ranges::replace(name, '-', ' ');
    const int position = platform::sim::PositionFromName(name);
    if (position < 0)
        throw CommandLineError("unknown position '" + text +
                               "'; use 0-3 or primary-master, primary-slave, secondary-master, "
                               "secondary-slave");
    return position;
}
