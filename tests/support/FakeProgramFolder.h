#pragma once
// A program folder held in memory, for tests of the code that keeps its files there.

#include "BoundedLines.h"
#include "ProgramFolder.h"

#include <map>
#include <string>

namespace testsupport {

class FakeProgramFolder final : public platform::ProgramFolder {
public:
    // File name -> content. Tests read and change it freely.
    std::map<std::string, std::string, std::less<>> Files;
    // False: every write fails and leaves Files as they are, as an unwritable folder does.
    bool Writable = true;
    int Writes = 0; // attempts, successful or not

    bool FileExists(std::string_view name) const override { return Files.contains(name); }

    std::optional<std::vector<std::string>> ReadLines(std::string_view name,
                                                      platform::LineLimits limits) const override
    {
        const auto file = Files.find(name);
        if (file == Files.end())
            return std::nullopt;
        platform::BoundedLines lines(limits);
        lines.Feed(file->second);
        return std::move(lines).Finish();
    }

    bool WriteWholeFile(std::string_view name, std::string_view content) override
    {
        ++Writes;
        if (!Writable)
            return false;
        Files.insert_or_assign(std::string(name), std::string(content));
        return true;
    }
};

} // namespace testsupport
