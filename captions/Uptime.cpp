/*
 * Rounds the milliseconds to whole seconds, halves to even, then splits the whole minutes into
 * hours and leftover minutes; the leftover seconds are dropped.
 */
#include "Uptime.h"

#include "Rounding.h"

std::string UptimeSentence(ULONGLONG tickCount)
{
    const ULONGLONG seconds = DivideRoundingHalfEven<ULONGLONG>(tickCount, 1000);
    const ULONGLONG minutes = seconds / 60;
    return " " + std::string(kRunningSystem) + " has been running for " +
           std::to_string(minutes / 60) + " hour(s) and " + std::to_string(minutes % 60) +
           " minute(s).";
}
