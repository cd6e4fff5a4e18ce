/*
 * Reads a user-named input file through ReadRegularFile, keeping at most maxBytes of it and
 * turning each failed read into a LoadError that names the file.
 */
#include "InputFile.h"

#include "Blob.h"
#include "RegularFile.h"

#include <algorithm>

namespace platform::sim {

std::string ReadInputFile(const std::filesystem::path& path, std::size_t maxBytes,
                          std::string_view kind)
{
    std::string content;
    const RegularFileRead read = ReadRegularFile(path, [&](std::string_view bytes) {
        // Appends only the room left: with maxBytes 10 and 8 bytes held, a 5-byte chunk adds 2,
        // and the false returned next asks the reader to stop.
        content.append(bytes.substr(0, std::min(bytes.size(), maxBytes - content.size())));
        return content.size() < maxBytes;
    });
    const std::string name = path.string();
    switch (read) {
    case RegularFileRead::Done:
        return content;
    case RegularFileRead::CannotOpen:
        throw LoadError(name + ": cannot be opened for reading");
    case RegularFileRead::Folder:
        throw LoadError(name + ": is a folder, not a " + std::string(kind));
    case RegularFileRead::NotARegularFile:
        throw LoadError(name + ": is not a regular file");
    case RegularFileRead::ReadFailed:
        break;
    }
    throw LoadError(name + ": could not be read");
}

} // namespace platform::sim
