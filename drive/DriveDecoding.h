#pragma once
// Turning the sectors of one read into a DriveReport: pure functions over sector bytes, so a
// saved drive decodes exactly as a live one.

#include "DriveSectors.h"
#include "mSMARTCall.h"

// The report of a read: the kind, then what each sector the drive gave holds. A missing
// sector leaves its fields empty (identify, values, health log) or zero (thresholds).
DriveReport DecodeDriveReport(const DriveSectors& sectors);

// Serial number, model and firmware (pairs put right, untrimmed) and the three geometry words,
// from the first half of the identify sector.
void DecodeIdentify(const Sector& identify, DriveReport& report);

// One record per non-empty entry of the values table, in the drive's order, named from the
// name table ("Unknown value (id)", marked NameUnknown, for an id it lacks), with its raw value.
void DecodeAttributeValues(const Sector& values, DriveReport& report);

// Each threshold entry's value goes to the first record with its id.
void DecodeAttributeThresholds(const Sector& thresholds, DriveReport& report);
