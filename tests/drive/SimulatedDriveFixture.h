#pragma once
// Puts a simulated driver serving a given drive set under ReadDrive for one test.

#include "Sectors.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

class SimulatedDriveTest : public testing::Test {
protected:
    platform::sim::SimulatedDriver& Use(platform::sim::DriveSet set)
    {
        scope_.reset();
        driver_.emplace(std::move(set));
        scope_.emplace(*driver_);
        return *driver_;
    }

    platform::sim::SimulatedDriver& Driver() { return *driver_; }

    std::vector<platform::sim::DriverRequest> IoControls() const
    {
        std::vector<platform::sim::DriverRequest> found;
        for (const auto& request : driver_->Requests())
            if (request.call == platform::sim::DriverRequest::Call::DeviceIoControl)
                found.push_back(request);
        return found;
    }

private:
    std::optional<platform::sim::SimulatedDriver> driver_;
    std::optional<platform::ScopedDiskBackend> scope_;
};
