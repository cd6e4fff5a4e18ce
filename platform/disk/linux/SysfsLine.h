#pragma once
// Reading what the kernel says in sysfs: each attribute file holds one value on one line.

#include <filesystem>
#include <optional>
#include <string>

namespace platform {

// The first line of the attribute file, without its line end; nothing when it cannot be read.
std::optional<std::string> SysfsLine(const std::filesystem::path& file);

} // namespace platform
