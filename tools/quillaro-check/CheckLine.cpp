/*
 * Formats one drive's check result as a single line: the position name, then either the standby
 * notice alone or device, model, serial, verdict with grade, temperature and dropped values joined
 * by ", "; the firmware warning gets a line of its own.
 */
#include "CheckLine.h"

#include "PositionNames.h"

namespace {

// Indexed by casting the enum to size_t, so each enumerator's value must be the place of its name
// here.
constexpr std::string_view kGradeNames[] = {"GOOD", "FAIR", "POOR", "CRITICAL"};
constexpr std::string_view kStatusNames[] = {"OK", "WARNING", "CRITICAL", "UNKNOWN"};

std::string Joined(const std::vector<std::string>& items)
{
    std::string text;
    for (std::size_t i = 0; i < items.size(); ++i)
        text += (i > 0 ? ", " : "") + items[i];
    return text;
}

std::string VerdictText(const Verdict& verdict)
{
    std::string text(kStatusNames[static_cast<std::size_t>(verdict.Status)]);
    if (!verdict.Reasons.empty())
        text += " (" + Joined(verdict.Reasons) + ")";
    // A refused self-assessment is tested first, so the line gives the reason the thresholds were
    // used alone.
    if (verdict.SelfAssessment == DriveSelfAssessment::Refused)
        text += ", thresholds only: the drive refused its own verdict";
    else if (verdict.ByThresholdsAlone)
        text += ", thresholds only";
    return text;
}

} // namespace

std::string CheckLine(const DriveCheck& check)
{
    std::string line(platform::PositionName(check.Position));
    if (check.Asleep)
        return line + ": " + check.Device + ", standby, not read";
    line += ": " + check.Device + ", " + check.Model + ", serial " + check.SerialNumber + ", ";
    line += check.Grade ? VerdictText(check.Judged) + ", grade " +
                              std::string(kGradeNames[static_cast<std::size_t>(*check.Grade)])
                        : "health unknown";
    line += ", ";
    line += check.TemperatureCelsius ? std::to_string(*check.TemperatureCelsius) + " \u00b0C"
                                     : "temperature unknown";
    if (check.Dropped.empty())
        return line + ", no value dropped";
    return line + ", dropped: " + Joined(check.Dropped);
}

std::string FirmwareWarningLine(const DriveCheck& check)
{
    std::string warning = check.FirmwareWarning;
    // Tabs and line ends become blanks and trailing blanks are cut, so the warning cannot split
    // its drive's output over several lines.
    for (char& c : warning) {
        if (c == '\n' || c == '\r' || c == '\t')
            c = ' ';
    }
    while (warning.ends_with(' '))
        warning.pop_back();
    return std::string(platform::PositionName(check.Position)) + ": " + check.Model +
           " firmware " + check.Firmware + ": " + warning;
}
