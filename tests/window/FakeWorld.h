#pragma once
// The main window's outside world made of fakes: message boxes recorded, drives served from a
// table, every read logged, volumes and the clock as the test sets them.

#include "FakeMessageBoxes.h"
#include "FakeTickCounter.h"
#include "FakeVolumes.h"
#include "Form1Services.h"

#include <array>
#include <string>
#include <vector>

struct FakeWorld {
    FakeMessageBoxes boxes;
    std::array<DriveReport, 4> drives{};
    std::vector<DriveSlot> reads;
    testsupport::FakeVolumes volumes;
    testsupport::FakeTickCounter ticks;

    Form1Services Services(std::string decimalSeparator = ".")
    {
        return {.Boxes = boxes,
                .ReadDrive =
                    [this](DriveSlot slot) {
                        reads.push_back(slot);
                        return drives.at(static_cast<std::size_t>(slot));
                    },
                .DecimalSeparator = std::move(decimalSeparator),
                .Volumes = volumes,
                .Ticks = ticks};
    }
};
