/*
 * Builds what an NVMe drive shows, from its controller's sysfs directory, when its helper cannot
 * serve it. That is an identify page holding only the model, serial and firmware texts, plus the
 * temperature from the first hwmon entry that has a readable value. A missing model makes the
 * whole page absent, while a missing serial or firmware only leaves that field blank.
 */
#include "NvmeSysfs.h"

#include "SysfsLine.h"

#include <algorithm>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <string>
#include <system_error>

namespace platform::nvme {
namespace {

namespace fs = std::filesystem;

// The text without the blanks sysfs keeps at its end, cut to the field and padded with spaces.
template <std::size_t Length>
void PutText(BYTE (&field)[Length], std::string text)
{
    // For empty or all-space text, find_last_not_of gives npos, and npos + 1 wraps to 0, so
    // everything is erased.
    text.erase(text.find_last_not_of(' ') + 1);
    std::fill(std::begin(field), std::end(field), static_cast<BYTE>(' '));
    std::copy_n(text.begin(), std::min(text.size(), Length), std::begin(field));
}

} // namespace

std::optional<NvmeIdentifyData> IdentifyFromSysfs(const fs::path& controller)
{
    const auto model = SysfsLine(controller / "model");
    if (!model)
        return std::nullopt;
    NVME_IDENTIFY_CONTROLLER_DATA identify{};
    PutText(identify.MN, *model);
    PutText(identify.SN, SysfsLine(controller / "serial").value_or(""));
    PutText(identify.FR, SysfsLine(controller / "firmware_rev").value_or(""));
    NvmeIdentifyData page;
    std::memcpy(page.data(), &identify, page.size());
    return page;
}

std::optional<std::int32_t> SensorCelsius(const fs::path& controller)
{
    std::error_code error;
    for (fs::directory_iterator it(controller, error), end; !error && it != end;
         it.increment(error)) {
        if (!it->path().filename().string().starts_with("hwmon"))
            continue;
        const auto text = SysfsLine(it->path() / "temp1_input");
        long millidegrees = 0;
        if (!text || std::from_chars(text->data(), text->data() + text->size(), millidegrees).ec !=
                         std::errc{})
            continue;
        // Rounds halves away from zero: 45500 gives 46, -45500 gives -46, and 45499 gives 45.
        const long rounded = (millidegrees + (millidegrees < 0 ? -500 : 500)) / 1000;
        return static_cast<std::int32_t>(rounded);
    }
    return std::nullopt;
}

} // namespace platform::nvme
