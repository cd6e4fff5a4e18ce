/*
 * Keeps only absolute variable values. It falls back from HOME to the password database entry of
 * the effective user.
 */
#include "XdgFolders.h"

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace platform::xdg {

std::optional<std::filesystem::path> AbsoluteFolder(const std::optional<std::string>& value)
{
    if (!value || !value->starts_with('/'))
        return std::nullopt;
    return std::filesystem::path(*value);
}

std::optional<std::filesystem::path> HomeFolder(const ProgramEnvironment& environment)
{
    if (auto home = AbsoluteFolder(environment.Home))
        return home;
    std::vector<char> buffer(16384);
    passwd entry{};
    passwd* found = nullptr;
    // A failed lookup, a missing entry or a relative home all give no home, which leaves the user
    // folders unset.
    if (::getpwuid_r(::geteuid(), &entry, buffer.data(), buffer.size(), &found) != 0 ||
        found == nullptr || found->pw_dir == nullptr || found->pw_dir[0] != '/')
        return std::nullopt;
    return std::filesystem::path(found->pw_dir);
}

} // namespace platform::xdg
