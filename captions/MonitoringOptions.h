#pragma once
// What the interval shows in the Options frame: the number, its unit word, the red notice that
// monitoring is off, and whether the two check boxes can be used.

#include <cstdint>
#include <string>
#include <string_view>

struct IntervalDisplay {
    std::string Number;      // Label10
    std::string_view Unit;   // Label11: "Minute" or "Minutes"
    bool MonitoringOffShown; // Label17 "Automatic Monitoring Off"
    bool CheckBoxesEnabled;  // Check1 and Check2; disabled boxes keep their values
};

IntervalDisplay ShowInterval(std::uint8_t intervalMinutes);
