#pragma once
// Running a command-line program as a user would, through the shell, and keeping what it
// printed and returned.

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace testsupport {

struct ProgramRun {
    int exitCode = -1; // -1 when the program did not exit by itself
    std::string out;
    std::string err;
};

// The text as one shell word.
inline std::string Quote(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Runs the shell command; its stderr passes through `errFile`.
inline ProgramRun RunProgram(const std::string& command, const std::filesystem::path& errFile)
{
    ProgramRun run;
    const std::string redirected = command + " 2>" + Quote(errFile.string());
    FILE* pipe = popen(redirected.c_str(), "r");
    if (pipe == nullptr)
        return run;
    char buffer[4096];
    std::size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, read);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), {});
    return run;
}

} // namespace testsupport
