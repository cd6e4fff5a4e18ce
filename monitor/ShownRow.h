#pragma once
// One row of the window's attribute table as kept for rating, saving, the drop check and the
// report.

#include <cstdint>
#include <string>

struct ShownRow {
    std::string Name;
    std::int16_t CurrentValue = 0;
    std::int16_t Threshold = 0;

    friend bool operator==(const ShownRow&, const ShownRow&) = default;
};
