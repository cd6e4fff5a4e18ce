#pragma once
// Finding and reading smartctl's drive database for the console tools and their benchmark. It is smartmontools' own
// file, never a copy of ours: the newer copy update-smart-drivedb keeps, else the one Debian's
// smartmontools package ships.

#include "DriveDatabase.h"

#include <filesystem>
#include <optional>
#include <string>

// Where the database is looked for, in order, when no file is named: where smartmontools keeps
// it (on Windows, beside smartctl.exe in its default installation folder).
#ifdef _WIN32
inline constexpr const char* kDriveDatabasePlaces[] = {
    "C:\\Program Files\\smartmontools\\bin\\drivedb.h",
};
#else
inline constexpr const char* kDriveDatabasePlaces[] = {
    "/var/lib/smartmontools/drivedb/drivedb.h",
    "/usr/share/smartmontools/drivedb.h",
};
#endif

struct LoadedDriveDatabase {
    std::optional<DriveDatabase> Database;
    // Without a database, why, as a note for stderr: "no drive database (…): smartctl's default
    // attribute names".
    std::string Note;
};

// The file named, else the first of kDriveDatabasePlaces that exists.
LoadedDriveDatabase LoadDriveDatabase(const std::optional<std::filesystem::path>& named);
