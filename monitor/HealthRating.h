#pragma once
// Grading a drive's health: an ATA attribute by how far it has come down from the top of the
// scale (252) towards its threshold; an NVMe drive by its critical-warning bits, its available
// spare against the spare threshold and the life it has left (doc/nvme-rows.md).

#include "ShownRow.h"

#include <cstdint>
#include <span>

// Ordered by severity.
enum class HealthGrade : std::uint8_t { GOOD, FAIR, POOR, CRITICAL };

// The grade of one attribute row with current value `current` and threshold `threshold`.
HealthGrade GradeRow(std::int16_t current, std::int16_t threshold);

// Life left at or below these percentages grades FAIR and POOR; wear alone never grades worse.
inline constexpr std::uint64_t kFairLifeLeft = 30;
inline constexpr std::uint64_t kPoorLifeLeft = 10;

// The grade of one shown row, by its kind. Temperatures and counters are not graded.
HealthGrade GradeShownRow(const ShownRow& row);

// The drive's grade: the worst grade among the rows; GOOD for none.
HealthGrade RateDriveHealth(std::span<const ShownRow> rows);
