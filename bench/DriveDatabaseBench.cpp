// What smartctl's drive database costs quillaro-check per run: the file read and parsed, then
// the entries looked up for the three ATA drives of four-drives.driveset, their expressions
// compiled as the lookup reaches them, as a fresh process does.

#include "DriveDatabaseFile.h"

#include <benchmark/benchmark.h>

namespace {

struct Drive {
    const char* model;
    const char* firmware;
};
constexpr Drive kFourDrivesAta[] = {
    {"ST9100821AS", "3.CME"},
    {"WDC WD2500JB-00REA0", "20.00K20"},
    {"FUJITSU MHY2250BH", "0085000B"},
};

void BM_ReadDriveDatabase(benchmark::State& state)
{
    for (auto _ : state) {
        LoadedDriveDatabase loaded = LoadDriveDatabase(std::nullopt);
        if (!loaded.Database) {
            state.SkipWithError(loaded.Note.c_str());
            return;
        }
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_ReadDriveDatabase)->Unit(benchmark::kMillisecond);

void BM_ReadAndLookUpThreeDrives(benchmark::State& state)
{
    for (auto _ : state) {
        LoadedDriveDatabase loaded = LoadDriveDatabase(std::nullopt);
        if (!loaded.Database) {
            state.SkipWithError(loaded.Note.c_str());
            return;
        }
        for (const Drive& drive : kFourDrivesAta)
            benchmark::DoNotOptimize(loaded.Database->Describe(drive.model, drive.firmware, 0));
    }
}
BENCHMARK(BM_ReadAndLookUpThreeDrives)->Unit(benchmark::kMillisecond);

} // namespace
