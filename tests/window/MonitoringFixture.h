#pragma once
// A form over a fake world with three drive positions filled: Primary Master an IDE drive with
// two attributes, Primary Slave an ATAPI drive, Secondary Master an IDE drive with one.

#include "FakeWorld.h"
#include "Form1.h"
#include "TestDrives.h"

#include <gtest/gtest.h>

#include <string>

class MonitoringTest : public testing::Test {
protected:
    MonitoringTest()
    {
        world.drives[0] = IdeDrive("ST9100821AS", {Attribute(1, "READ ERROR RATE", 100, 6, 100),
                                                   Attribute(3, "SPIN UP TIME", 97, 0, 97)});
        world.drives[1] = OfKind(DriveKind::AtapiDrive);
        world.drives[2] = IdeDrive("Maxtor 6Y080L0", {Attribute(194, "TEMPERATURE", 40, 0, 30)});
    }

    bool HasStateFile() const { return world.files.Files.contains("smdata.bin"); }
    std::string& StateFile() { return world.files.Files["smdata.bin"]; }

    // Starts the program with this state file.
    void LoadWith(std::string stateFile)
    {
        StateFile() = std::move(stateFile);
        form.Form_Load();
    }

    void Tick(int ticks = 1)
    {
        for (int tick = 0; tick < ticks; ++tick)
            form.Handle(TimerElapsed(state.Timer2));
    }

    void SetCurrentValue(std::size_t position, std::size_t attribute, std::uint8_t value)
    {
        world.drives.at(position).Attributes.at(attribute).CurrentValue = value;
    }

    FakeWorld world;
    Form1 form{world.Services()};
    Form1State& state = form.State();
};

// A state file of the given lines, each ended by CR LF.
inline std::string Lines(std::initializer_list<const char*> lines)
{
    std::string text;
    for (const char* line : lines)
        text += std::string(line) + "\r\n";
    return text;
}
