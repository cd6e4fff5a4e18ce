#include "CheckLine.h"

#include "PositionNames.h"

namespace {

constexpr std::string_view kGradeNames[] = {"GOOD", "FAIR", "POOR", "CRITICAL"};

} // namespace

std::string CheckLine(const DriveCheck& check)
{
    std::string line(platform::PositionName(check.Position));
    line += ": " + check.Device + ", " + check.Model + ", serial " + check.SerialNumber + ", ";
    line += check.Grade ? kGradeNames[static_cast<std::size_t>(*check.Grade)] : "health unknown";
    line += ", ";
    line += check.TemperatureCelsius ? std::to_string(*check.TemperatureCelsius) + " \u00b0C"
                                     : "temperature unknown";
    if (check.Dropped.empty())
        return line + ", no value dropped";
    line += ", dropped: ";
    for (std::size_t i = 0; i < check.Dropped.size(); ++i)
        line += (i > 0 ? ", " : "") + check.Dropped[i];
    return line;
}
