// One ReadDrive of a real drive's dump over the simulated driver: open, five requests, close
// and the decoding, on both platform families.

#include "mSMARTCall.h"
#include "sim/SimulatedDriver.h"

#include <benchmark/benchmark.h>

namespace {

using platform::sim::SimulatedDriver;

// Puts the real drive's dump at `slot` only, under the given platform id, and times ReadDrive of
// that slot. The drive set is moved into the driver, and `drives` is not used after that.
void ReadRealDrive(benchmark::State& state, DWORD platformId, DriveSlot slot)
{
    platform::sim::DriveSet drives;
    drives.platformId = platformId;
    drives.positions[static_cast<std::size_t>(slot)] = platform::sim::PositionFromBlob(
        platform::sim::LoadBlob(QUILLARO_REAL_DRIVES_DIR "/ST9100821AS--3.CME/blob"));
    SimulatedDriver driver(std::move(drives), SimulatedDriver::Log::Discard);

    for (auto _ : state) {
        DriveReport report = ReadDrive(driver, slot);
        benchmark::DoNotOptimize(report);
    }
    // One more read after the timed loop must decode 24 attributes from this dump. Otherwise the
    // run is marked as an error instead of reporting the times of a failed read.
    if (ReadDrive(driver, slot).AttributeCount != 24)
        state.SkipWithError("the drive did not decode");
}

void BM_ReadDriveNt(benchmark::State& state)
{
    ReadRealDrive(state, VER_PLATFORM_WIN32_NT, 0);
}
BENCHMARK(BM_ReadDriveNt);

void BM_ReadDrive9x(benchmark::State& state)
{
    ReadRealDrive(state, VER_PLATFORM_WIN32_WINDOWS, 3);
}
BENCHMARK(BM_ReadDrive9x);

void BM_ReadDriveAbsent(benchmark::State& state)
{
    // With an empty drive set, this times ReadDrive of slot 1 when no drive is there.
    SimulatedDriver driver({}, SimulatedDriver::Log::Discard);
    for (auto _ : state)
        benchmark::DoNotOptimize(ReadDrive(driver, 1));
}
BENCHMARK(BM_ReadDriveAbsent);

} // namespace
