// Each variable lands in its own field of the environment record, unset ones as nothing.

#include "ProgramEnvironment.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

namespace {

TEST(ProgramEnvironment, EachVariableFillsItsOwnField)
{
    // Names the lookup can find; any other name returns nullptr and counts as unset.
    const std::map<std::string, std::string> variables{
        {"QUILLARO_DRIVE_SET", "drives.driveset"},
#ifdef _WIN32
        {"LOCALAPPDATA", "C:\\Users\\u\\AppData\\Local"},
#else
        {"XDG_STATE_HOME", "/state"},
        {"XDG_CONFIG_HOME", ""},
        {"QUILLARO_SYSTEM_AUTOSTART_DIR", "/stage/autostart"},
#endif
        {"XDG_DATA_HOME", "/data"},
    };
    // The lookup returns pointers into `variables`, which stays alive for the whole call.
    const auto environment = platform::ReadProgramEnvironment([&](const char* name) {
        const auto found = variables.find(name);
        return found != variables.end() ? found->second.c_str() : nullptr;
    });
    EXPECT_EQ(environment.DriveSet, "drives.driveset");
#ifdef _WIN32
    EXPECT_EQ(environment.LocalAppData, "C:\\Users\\u\\AppData\\Local");
#else
    EXPECT_EQ(environment.StateHome, "/state");
    // HOME is absent from the map, so it comes back as nullopt. XDG_CONFIG_HOME is set to "" and
    // comes back as an empty string, so unset and empty stay distinct.
    EXPECT_EQ(environment.Home, std::nullopt);
    EXPECT_EQ(environment.ConfigHome, "") << "set, if empty";
    EXPECT_EQ(environment.SystemAutostart, "/stage/autostart");
#endif
}

} // namespace
