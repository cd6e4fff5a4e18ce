/*
 * A fixture holding at most one simulated driver, built from the drive set a test passes to Use.
 * Use must come before Driver or IoControls, since both dereference the held driver without a
 * check. IoControls keeps only the driver's recorded DeviceIoControl requests, in the order the
 * driver recorded them.
 */
#pragma once
// A simulated driver serving a given drive set, for one test to read through.

#include "Sectors.h"
#include "sim/SimulatedDriver.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

class SimulatedDriveTest : public testing::Test {
protected:
    platform::sim::SimulatedDriver& Use(platform::sim::DriveSet set)
    {
        // emplace destroys any driver an earlier Use built and constructs a new one from the set,
        // so references returned by the earlier call no longer hold.
        driver_.emplace(std::move(set));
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
};
