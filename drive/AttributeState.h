#pragma once
// An ATA attribute's state as smartctl's WHEN_FAILED column gives it: a normalised value at or
// below a non-zero threshold fails now; a worst value at or below it failed in the past. A
// threshold of 0 means "always passing" (usage counters carry it).

#include "mSMARTCall.h"

#include <string_view>

enum class AttributeState { Ok, FailedInPast, FailingNow };

// What of the record's normalised bytes counts: some raw formats keep part of the raw value in
// the normalised or the worst byte, which then tells nothing of the attribute's health.
struct NormalisedBytes {
    bool CurrentCounts = true;
    bool WorstCounts = true;
};

AttributeState StateOf(const SmartAttribute& attribute, NormalisedBytes bytes = {});

// Flag bit 0: a pre-failure attribute, whose failure foretells the drive's; else an old-age one.
constexpr bool IsPreFailure(std::uint16_t statusFlags) { return (statusFlags & 0x0001) != 0; }

// "pre-fail" or "old-age", as the attribute's reason names its kind.
std::string_view AttributeKindName(std::uint16_t statusFlags);
