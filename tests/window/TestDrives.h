#pragma once
// Drive reports as the drive-access module returns them, for the window's tests.

#include "mSMARTCall.h"

#include <string>
#include <vector>

inline SmartAttribute Attribute(std::uint8_t id, std::string name, std::uint8_t current,
                                std::uint8_t threshold, std::uint8_t worst)
{
    return {id, std::move(name), current, threshold, worst, 0};
}

// An attribute whose id the name table lacks, named as the drive access names it.
inline SmartAttribute UnknownAttribute(std::uint8_t id, std::uint8_t current, std::uint8_t threshold,
                                       std::uint8_t worst)
{
    SmartAttribute attribute =
        Attribute(id, "Unknown value (" + std::to_string(id) + ")", current, threshold, worst);
    attribute.NameUnknown = true;
    return attribute;
}

inline DriveReport IdeDrive(std::string model, std::vector<SmartAttribute> attributes)
{
    DriveReport report;
    report.Kind = DriveKind::IdeDrive;
    report.Model = std::move(model);
    report.Firmware = "3.CME   ";
    report.SerialNumber = "       5NJ0R13A";
    report.Cylinders = 16383;
    report.Heads = 16;
    report.SectorsPerTrack = 63;
    report.AttributeCount = static_cast<std::uint8_t>(attributes.size());
    report.Attributes = std::move(attributes);
    return report;
}

// QEMU's controller: 323 K, no spare figures, no wear.
inline DriveReport NvmeDrive(std::uint8_t criticalWarning)
{
    DriveReport report;
    report.Kind = DriveKind::NvmeDrive;
    report.Model = "QEMU NVMe Ctrl                          ";
    report.Firmware = "7.2.22  ";
    report.SerialNumber = "QLR-NVME-0001       ";
    NvmeHealth health;
    health.CriticalWarning = criticalWarning;
    health.CompositeTemperatureKelvin = 323;
    health.DataUnitsRead = 21;
    report.Health = health;
    return report;
}

inline DriveReport OfKind(DriveKind kind)
{
    DriveReport report;
    report.Kind = kind;
    return report;
}
