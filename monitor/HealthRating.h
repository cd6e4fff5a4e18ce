#pragma once
// Grading a drive's health from how far each shown attribute has come down from the top of
// the scale (252) towards its threshold, and showing the grade on the window's health bar.

#include "Form1State.h"

#include <cstdint>
#include <span>
#include <string_view>

// Ordered by severity.
enum class HealthGrade : std::uint8_t { GOOD, FAIR, POOR, CRITICAL };

// The grade of one attribute row with current value `current` and threshold `threshold`.
HealthGrade GradeRow(std::int16_t current, std::int16_t threshold);

// The worst grade among the rows; GOOD for none.
HealthGrade GradeRows(std::span<const ShownRow> rows);

std::string_view GradeCaption(HealthGrade grade);

// Grades rows 1 to RowsShown of the shown rows, lights the grade's bar of Shape1 (its colour,
// border width 2), returns the other three bars to neutral and names the grade in Label39.
void RateDriveHealth(Form1State& form);
