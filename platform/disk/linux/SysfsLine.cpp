/*
 * Reads an attribute's first line; an unopenable or empty file gives nothing.
 */
#include "SysfsLine.h"

#include <fstream>

namespace platform {

std::optional<std::string> SysfsLine(const std::filesystem::path& file)
{
    std::ifstream in(file);
    std::string line;
    if (!std::getline(in, line))
        return std::nullopt;
    return line;
}

} // namespace platform
