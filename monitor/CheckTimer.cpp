/*
 * Counts timer ticks toward the periodic check: Tick stays due, without counting further, until
 * CheckFinished restarts the count, and an interval of zero means no check.
 */
#include "CheckTimer.h"

bool CheckTimer::Tick(std::uint8_t intervalMinutes, std::int16_t checkTicks)
{
    if (intervalMinutes == 0)
        return false;
    // After CheckFinished with checkTicks 3, ticks one to three return false and count to 3; the
    // fourth returns true.
    if (ticksSinceCheck_ < checkTicks) {
        ++ticksSinceCheck_;
        return false;
    }
    return true;
}

void CheckTimer::CheckFinished()
{
    ticksSinceCheck_ = 0;
}

// An absent saved drive never equals the selected one.
bool CheckReadsDrive(std::optional<std::uint8_t> savedDrive, std::uint8_t selectedDrive,
                     std::uint8_t warnOnDrop, std::uint8_t intervalMinutes)
{
    return savedDrive == selectedDrive && warnOnDrop == 1 && intervalMinutes > 0;
}
