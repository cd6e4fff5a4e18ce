/*
 * Lays an NVMe health log out as named series with fixed identifiers: critical warning first, then
 * temperature, then the remaining fields in a fixed order.
 */
#include "NvmeSeries.h"

#include "Temperature.h"

std::vector<NvmeSeries> NvmeSeriesOf(const NvmeHealth& health)
{
    std::vector<NvmeSeries> series{{"critical_warning", 0, health.CriticalWarning}};
    // The temperature series appears only when the Kelvin reading converts to a Celsius value.
    if (const auto celsius = CelsiusFromKelvin(health.CompositeTemperatureKelvin))
        series.push_back({"temperature_celsius", 194, static_cast<std::uint64_t>(*celsius)});
    // Appending after the entries above keeps the order written here.
    series.insert(series.end(),
                  {
                      {"available_spare", 3, health.AvailableSpare},
                      {"available_spare_threshold", 4, health.AvailableSpareThreshold},
                      {"percentage_used", 5, health.PercentageUsed},
                      {"data_units_read", 32, health.DataUnitsRead},
                      {"data_units_written", 48, health.DataUnitsWritten},
                      {"power_cycle_count", 12, health.PowerCycles},
                      {"power_on_hours", 9, health.PowerOnHours},
                      {"unsafe_shutdowns", 144, health.UnsafeShutdowns},
                      {"media_and_data_integrity_errors", 160, health.MediaErrors},
                      {"error_information_log_entries", 176, health.ErrorLogEntries},
                  });
    return series;
}
