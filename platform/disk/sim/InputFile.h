#pragma once
// Reading the simulated driver's input files. Paths come from the user, and a FIFO or a
// device named by mistake must neither hold the program forever nor be read without end:
// only a regular file is ever read, and only so far.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>

namespace platform::sim {

// The first maxBytes bytes of the file (all of it when shorter). Throws LoadError naming the
// file when it is missing, unreadable, a folder ("is a folder, not a <kind>") or anything
// else but a regular file, which is refused by its type before it is opened for reading.
std::string ReadInputFile(const std::filesystem::path& path, std::size_t maxBytes,
                          std::string_view kind);

} // namespace platform::sim
