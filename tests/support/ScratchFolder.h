/*
 * Makes a folder with a fresh name under the system's temporary directory that lives as long as
 * one ScratchFolder object and is deleted with everything in it when that object is destroyed, and
 * reads and writes a file's bytes unchanged.
 */
#pragma once
// Test fixtures: a fresh folder removed afterwards, and whole files written and read.

#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>

namespace testsupport {

class ScratchFolder {
public:
    ScratchFolder()
    {
        std::random_device random;
        const auto temp = std::filesystem::temp_directory_path();
        // Up to 100 random names are tried: create_directory returns false when the name already
        // exists, so a clash with another run's folder draws a new name instead of sharing that
        // folder.
        for (int attempt = 0; attempt < 100; ++attempt) {
            path_ = temp / ("quillaro-test-" + std::to_string(random()));
            if (std::filesystem::create_directory(path_))
                return;
        }
        throw std::runtime_error("cannot make a scratch folder");
    }
    ~ScratchFolder()
    {
        std::error_code ignored;
        // The error is swallowed so the destructor never throws; a folder that cannot be removed
        // is left behind.
        std::filesystem::remove_all(path_, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

inline std::string ReadFile(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteFile(const std::filesystem::path& file, const std::string& content)
{
    std::ofstream(file, std::ios::binary) << content;
}

} // namespace testsupport
