#pragma once
// Grading a drive's health from how far each shown attribute has come down from the top of
// the scale (252) towards its threshold.

#include "ShownRow.h"

#include <cstdint>
#include <span>

// Ordered by severity.
enum class HealthGrade : std::uint8_t { GOOD, FAIR, POOR, CRITICAL };

// The grade of one attribute row with current value `current` and threshold `threshold`.
HealthGrade GradeRow(std::int16_t current, std::int16_t threshold);

// The drive's grade: the worst grade among the rows; GOOD for none.
HealthGrade RateDriveHealth(std::span<const ShownRow> rows);
