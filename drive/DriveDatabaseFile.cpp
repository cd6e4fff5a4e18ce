/*
 * Loads smartctl's drive database for the tools. The named path is used if given; otherwise the
 * first existing entry of kDriveDatabasePlaces is used. The file is size-checked, read whole in
 * binary and handed to ParseDriveDatabase. Each failure returns no database and a note made by
 * Without, and the caller then uses smartctl's default attribute names. File-system calls take an
 * error_code, so a missing or unreadable file becomes a note instead of an exception.
 */
#include "DriveDatabaseFile.h"

#include <fstream>
#include <iterator>
#include <system_error>

namespace {

namespace fs = std::filesystem;

// Far more than the database holds (240 KB in 2022); a larger file is not one.
constexpr std::uintmax_t kMaxDatabaseBytes = 16 * 1024 * 1024;

// An entry whose check fails with an error counts as absent, and the search moves on to the next
// place.
std::optional<fs::path> FoundPlace()
{
    std::error_code error;
    for (const char* place : kDriveDatabasePlaces) {
        if (fs::is_regular_file(place, error))
            return fs::path(place);
    }
    return std::nullopt;
}

LoadedDriveDatabase Without(const std::string& why)
{
    return {std::nullopt, "no drive database (" + why + "): smartctl's default attribute names"};
}

} // namespace

LoadedDriveDatabase LoadDriveDatabase(const std::optional<fs::path>& named)
{
    // A named path is not checked for existence here; if it is missing, file_size reports that and
    // the error text becomes the note.
    const std::optional<fs::path> path = named ? named : FoundPlace();
    if (!path)
        return Without("install smartmontools for " + std::string(std::end(kDriveDatabasePlaces)[-1]));
    std::error_code error;
    const std::uintmax_t size = fs::file_size(*path, error);
    if (error)
        return Without(path->string() + ": " + error.message());
    // The size is checked before reading, so an oversized file is never loaded into memory.
    if (size > kMaxDatabaseBytes)
        return Without(path->string() + " is too large");
    std::ifstream file(*path, std::ios::binary);
    std::string text(std::istreambuf_iterator<char>(file), {});
    // Reading to the end sets both eofbit and failbit, so !file alone would also be true after a
    // good read. Only a failure without EOF (including a file that did not open) is treated as an
    // error.
    if (!file && !file.eof())
        return Without("cannot read " + path->string());
    auto entries = ParseDriveDatabase(text);
    if (!entries)
        return Without(path->string() + " is not in the drive database's format");
    return {DriveDatabase(std::move(*entries)), {}};
}
