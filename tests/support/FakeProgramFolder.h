#pragma once
// A program folder held in memory, for tests of the code that keeps its files there or removes
// them.

#include "BoundedLines.h"
#include "ProgramFolder.h"

#include <cerrno>
#include <map>
#include <set>
#include <string>

namespace testsupport {

class FakeProgramFolder final : public platform::ProgramFolder {
public:
    // File name -> content. Tests read and change it freely.
    std::map<std::string, std::string, std::less<>> Files;
    // Names that stand for something other than a regular file: a folder, a link.
    std::set<std::string, std::less<>> Others;
    // False: every write fails and leaves Files as they are, as an unwritable folder does.
    bool Writable = true;
    int Writes = 0; // attempts, successful or not
    // Whether root owns the folder and everything in it.
    bool RootOwned = false;
    // Names whose removal fails, with the errno it fails with; they stay.
    std::map<std::string, int, std::less<>> RemovalErrors;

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

    bool FileHolds(std::string_view name, std::string_view content) const override
    {
        const auto file = Files.find(name);
        return file != Files.end() && file->second == content;
    }

    bool WriteWholeFile(std::string_view name, std::string_view content) override
    {
        ++Writes;
        if (!Writable)
            return false;
        Files.insert_or_assign(std::string(name), std::string(content));
        return true;
    }

    platform::FolderEntry Entry(std::string_view name) const override
    {
        using Kind = platform::FolderEntry::Kind;
        if (Files.contains(name))
            return {Kind::RegularFile, RootOwned};
        if (name == "." || Others.contains(name))
            return {Kind::Other, RootOwned};
        return {};
    }

    int RemoveFile(std::string_view name) override
    {
        if (const auto error = RemovalErrors.find(name); error != RemovalErrors.end())
            return error->second;
        if (Files.erase(std::string(name)) + Others.erase(std::string(name)) == 0)
            return ENOENT;
        return 0;
    }
};

} // namespace testsupport
