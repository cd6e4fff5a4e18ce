// A drive-set file, then a read of each of its positions over the simulated driver.

#include "FuzzSupport.h"
#include "mSMARTCall.h"
#include "sim/DriveSet.h"
#include "sim/SimulatedDriver.h"

#include <sstream>
#include <string>

using namespace platform::sim;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    std::istringstream text{std::string(AsText(data, size))};
    DriveSet drives;
    try {
        drives = ParseDriveSet(text, "fuzz.driveset", QUILLARO_REAL_DRIVES_DIR);
    } catch (const LoadError&) {
        return 0;
    }
    SimulatedDriver driver(drives, SimulatedDriver::Log::Discard);
    for (DriveSlot slot = 0; slot < kPositionCount; ++slot)
        ReadDrive(driver, slot);
    Require(driver.OpenHandles() == 0, "every read closes the devices it opened");
    return 0;
}
