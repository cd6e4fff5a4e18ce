#pragma once
// The few environment variables that decide what stands behind the platform's seams. Each
// program's main() reads them once into this record and builds its back ends from it; nothing
// below main() looks at the process environment, and a test builds the record it needs.

#include <functional>
#include <optional>
#include <string>

namespace platform {

inline constexpr const char* kDriveSetVariable = "QUILLARO_DRIVE_SET";

struct ProgramEnvironment {
    // A drive-set file the simulated driver serves in place of the machine's disks.
    std::optional<std::string> DriveSet; // QUILLARO_DRIVE_SET
#ifdef _WIN32
    // Where the program keeps its files when its own folder cannot be written.
    std::optional<std::string> LocalAppData; // LOCALAPPDATA
#else
    // The user's state folder, for a program folder that cannot be written.
    std::optional<std::string> StateHome; // XDG_STATE_HOME
    std::optional<std::string> Home;      // HOME
    // The user's configuration folder, which holds the user's autostart entries.
    std::optional<std::string> ConfigHome; // XDG_CONFIG_HOME
    // The autostart folder for all users in place of /etc/xdg/autostart (staged installs).
    std::optional<std::string> SystemAutostart; // QUILLARO_SYSTEM_AUTOSTART_DIR
    // The user's data folder, which holds the user's applications menu entries.
    std::optional<std::string> DataHome; // XDG_DATA_HOME
    // The folder of the applications menu's entries, for every user and for one, in place of
    // the standard ones (staged installs).
    std::optional<std::string> Applications; // QUILLARO_APPLICATIONS_DIR
    // The user's runtime folder, the user's alone for the session: where the window's first
    // copy holds its claim (SingleInstance.h).
    std::optional<std::string> RuntimeDir; // XDG_RUNTIME_DIR
#endif
};

// The record as `lookup` answers for each variable: its value, or a null pointer for one that is
// not set. main() passes the C library's lookup, so the environment is read there, once.
inline ProgramEnvironment
ReadProgramEnvironment(const std::function<const char*(const char*)>& lookup)
{
    const auto variable = [&](const char* name) -> std::optional<std::string> {
        const char* value = lookup(name);
        return value != nullptr ? std::optional<std::string>(value) : std::nullopt;
    };
    ProgramEnvironment environment;
    environment.DriveSet = variable(kDriveSetVariable);
#ifdef _WIN32
    environment.LocalAppData = variable("LOCALAPPDATA");
#else
    environment.StateHome = variable("XDG_STATE_HOME");
    environment.Home = variable("HOME");
    environment.ConfigHome = variable("XDG_CONFIG_HOME");
    environment.SystemAutostart = variable("QUILLARO_SYSTEM_AUTOSTART_DIR");
    environment.DataHome = variable("XDG_DATA_HOME");
    environment.Applications = variable("QUILLARO_APPLICATIONS_DIR");
    environment.RuntimeDir = variable("XDG_RUNTIME_DIR");
#endif
    return environment;
}

} // namespace platform
