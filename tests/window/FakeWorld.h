#pragma once
// The main window's outside world made of fakes: message boxes recorded, drives and their
// self-tests served from tables, every read logged, the program folder in memory, the
// notification area and the window calls recorded, volumes and the clock as the test sets them.

#include "FakeMessageBoxes.h"
#include "FakeNotificationArea.h"
#include "FakeProgramFolder.h"
#include "FakeTickCounter.h"
#include "FakeVolumes.h"
#include "FakeWindowCalls.h"
#include "Form1Services.h"

#include <array>
#include <optional>
#include <string>
#include <vector>

struct FakeWorld {
    FakeMessageBoxes boxes;
    std::array<DriveReport, 4> drives{};
    std::vector<DriveSlot> reads;
    std::array<platform::PositionNote, 4> notes{}; // what the back end notes of each position
    std::array<std::optional<DriveSelfTests>, 4> selfTests{}; // each drive's own tests
    std::vector<DriveSlot> selfTestReads;
    testsupport::FakeProgramFolder files;
    testsupport::FakeNotificationArea tray;
    FakeWindowCalls window;
    testsupport::FakeVolumes volumes;
    testsupport::FakeTickCounter ticks;

    Form1Services Services(std::string decimalSeparator = ".")
    {
        return Services(files, std::move(decimalSeparator));
    }

    // The same world with the program's files in another folder (a real one on disk).
    Form1Services Services(platform::ProgramFolder& programFolder,
                           std::string decimalSeparator = ".")
    {
        return {.Boxes = boxes,
                .Disk = {
                    .ReadDrive =
                        [this](DriveSlot slot) {
                            reads.push_back(slot);
                            return drives.at(static_cast<std::size_t>(slot));
                        },
                    .PositionNote =
                        [this](DriveSlot slot) { return notes.at(static_cast<std::size_t>(slot)); },
                    .ReadSelfTests =
                        [this](DriveSlot slot) {
                            selfTestReads.push_back(slot);
                            return selfTests.at(static_cast<std::size_t>(slot));
                        }},
                .DecimalSeparator = std::move(decimalSeparator),
                .Files = programFolder,
                .Tray = tray,
                .Window = window,
                .Volumes = volumes,
                .Ticks = ticks};
    }
};
