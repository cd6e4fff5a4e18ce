/*
 * DriveTemperature picks its source by drive kind: the NVMe health log's composite reading through
 * CelsiusFromKelvin, or, for ATA, the attribute list searched by TemperatureOf, which decodes with
 * AttributeTemperature.
 */
#include "Temperature.h"

#include <algorithm>

namespace {

constexpr std::uint8_t kTemperatureId = 194;
constexpr std::uint8_t kAirflowTemperatureId = 190;
constexpr std::int32_t kZeroCelsiusInKelvin = 273;

// Only the first attribute with the id counts, even when it gives no reading.
std::optional<std::int32_t> TemperatureOf(const DriveReport& report, std::uint8_t id)
{
    const auto found = std::find_if(report.Attributes.begin(), report.Attributes.end(),
                                    [id](const SmartAttribute& a) { return a.Id == id; });
    return found != report.Attributes.end() ? AttributeTemperature(*found) : std::nullopt;
}

} // namespace

std::optional<std::int32_t> CelsiusFromKelvin(std::uint16_t kelvin)
{
    // 273 gives 0 and 310 gives 37; 0 to 272 give nothing.
    if (kelvin < kZeroCelsiusInKelvin)
        return std::nullopt;
    return std::int32_t{kelvin} - kZeroCelsiusInKelvin;
}

std::optional<std::int32_t> AttributeTemperature(const SmartAttribute& attribute)
{
    if (attribute.Id != kTemperatureId && attribute.Id != kAirflowTemperatureId)
        return std::nullopt;
    // Only byte 0 counts: a raw value of 0x140028 gives 0x28, that is 40.
    const auto celsius = static_cast<std::int32_t>(attribute.RawValue & 0xFF);
    return celsius != 0 ? std::optional(celsius) : std::nullopt;
}

std::optional<std::int32_t> DriveTemperature(const DriveReport& report)
{
    if (report.Kind == DriveKind::NvmeDrive)
        return report.Health ? CelsiusFromKelvin(report.Health->CompositeTemperatureKelvin)
                             : std::nullopt;
    // A 194 with a zero byte falls through to 190.
    if (const auto celsius = TemperatureOf(report, kTemperatureId))
        return celsius;
    return TemperatureOf(report, kAirflowTemperatureId);
}
