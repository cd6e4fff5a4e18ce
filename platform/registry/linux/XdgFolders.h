#pragma once
// The folders of the XDG base directory rules, as the environment names them.

#include "ProgramEnvironment.h"

#include <filesystem>
#include <optional>
#include <string>

namespace platform::xdg {

// A variable's folder when it is absolute; relative ones are ignored, as the rules require.
std::optional<std::filesystem::path> AbsoluteFolder(const std::optional<std::string>& value);

// The user's home: HOME when absolute, else the password database's.
std::optional<std::filesystem::path> HomeFolder(const ProgramEnvironment& environment);

} // namespace platform::xdg
