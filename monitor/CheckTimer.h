#pragma once
// Counting Timer2's ticks between two periodic checks.

#include <cstdint>
#include <optional>

// Timer2's period: the periodic check counts its ticks.
inline constexpr int kCheckTickMs = 10'000;

// Ticks between two checks for an interval in minutes: 6 a minute.
constexpr std::int16_t CheckTicksFor(std::uint8_t intervalMinutes)
{
    return static_cast<std::int16_t>(intervalMinutes * 60'000 / kCheckTickMs);
}

// Checks fall CheckTicks + 1 ticks apart: the counter runs up to CheckTicks and the tick after
// that is due. An interval of 0 stops the counter where it is; a change of interval keeps it.
class CheckTimer {
public:
    // One tick. True when a check is due now; the caller runs it and then calls CheckFinished
    // (once its warning box has closed: the window delivers no tick meanwhile).
    bool Tick(std::uint8_t intervalMinutes, std::int16_t checkTicks);

    // The counter starts again from 0.
    void CheckFinished();

    std::int16_t TicksSinceCheck() const { return ticksSinceCheck_; }

private:
    std::int16_t ticksSinceCheck_ = 0;
};

// Whether a due check re-reads the drive and compares: only when the file names the drive that
// is selected, warnings are on and monitoring is on. A damaged drive line names no drive.
bool CheckReadsDrive(std::optional<std::uint8_t> savedDrive, std::uint8_t selectedDrive,
                     std::uint8_t warnOnDrop, std::uint8_t intervalMinutes);
