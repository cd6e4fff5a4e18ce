/*
 * Turns the interval into its captions: zero means monitoring is off, and both 0 and 1 take the
 * singular "Minute".
 */
#include "MonitoringOptions.h"

IntervalDisplay ShowInterval(std::uint8_t intervalMinutes)
{
    const bool off = intervalMinutes == 0;
    return IntervalDisplay{
        .Number = std::to_string(intervalMinutes),
        .Unit = intervalMinutes <= 1 ? "Minute" : "Minutes",
        .MonitoringOffShown = off,
        .CheckBoxesEnabled = !off,
    };
}
