#pragma once
// What the kernel says about this process's children in /proc/PID/status: used to look at the
// disk helper's capabilities while it waits for a request.

#include <charconv>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <sys/types.h>
#include <unistd.h>
#include <vector>

namespace testsupport {

// The status fields of a process ("CapEff" -> "0000000000000000"); empty once it is gone.
inline std::map<std::string, std::string> StatusFields(pid_t pid)
{
    std::map<std::string, std::string> fields;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos)
            continue;
        const auto value = line.find_first_not_of(" \t", colon + 1);
        fields[line.substr(0, colon)] = value == std::string::npos ? "" : line.substr(value);
    }
    return fields;
}

// The children of this process whose name starts with `name` (the kernel keeps 15 bytes).
inline std::vector<pid_t> ChildrenNamed(const std::string& name)
{
    std::vector<pid_t> children;
    const std::string parent = std::to_string(getpid());
    for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
        pid_t pid = 0;
        const std::string file = entry.path().filename().string();
        if (std::from_chars(file.data(), file.data() + file.size(), pid).ec != std::errc{})
            continue;
        auto fields = StatusFields(pid);
        if (fields["PPid"] == parent && name.starts_with(fields["Name"]))
            children.push_back(pid);
    }
    return children;
}

// "CapInh=... CapPrm=... CapEff=... CapAmb=... NoNewPrivs=..." of a process.
inline std::string PrivilegeFields(pid_t pid)
{
    auto fields = StatusFields(pid);
    std::string line;
    for (const char* key : {"CapInh", "CapPrm", "CapEff", "CapAmb", "NoNewPrivs"})
        line += std::string(line.empty() ? "" : " ") + key + "=" + fields[key];
    return line;
}

} // namespace testsupport
