/*
 * Writes the Win32-shaped volume calls once, over the four private virtual questions that each
 * back end answers. Each call turns a possibly null path into a view and asks the back end. If the
 * back end answers, the call copies the fields into whichever output pointers the caller gave. If
 * it does not, the call returns FALSE and writes nothing. Texts go through AnsiText and are cut to
 * the caller's buffer size by CopyToBuffer.
 */
#include "VolumeBackend.h"

#include <algorithm>
#include <cstring>

namespace platform {

namespace {

std::string_view PathOrEmpty(const char* path)
{
    // A null path is passed on as an empty view instead of being dereferenced.
    return path == nullptr ? std::string_view{} : std::string_view(path);
}

// Copies as much of `text` as fits with its NUL, as the Windows buffers are filled.
void CopyToBuffer(const std::string& text, char* buffer, DWORD size)
{
    // With no buffer or no room, not even the NUL is written.
    if (buffer == nullptr || size == 0)
        return;
    // size - 1 keeps one byte for the NUL: a 6-letter label in a 4-byte buffer becomes its first 3
    // letters and a NUL.
    const std::size_t length = std::min<std::size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), length);
    buffer[length] = '\0';
}

template <typename Value>
void Store(Value* target, Value value)
{
    // Only output pointers the caller supplied are written; null ones are skipped.
    if (target != nullptr)
        *target = value;
}

} // namespace

UINT VolumeBackend::GetDriveTypeA(const char* rootPathName)
{
    return DriveType(PathOrEmpty(rootPathName));
}

BOOL VolumeBackend::GetVolumeInformationA(const char* rootPathName, char* volumeNameBuffer,
                                          DWORD volumeNameSize, DWORD* volumeSerialNumber,
                                          DWORD* maximumComponentLength, DWORD* fileSystemFlags,
                                          char* fileSystemNameBuffer, DWORD fileSystemNameSize)
{
    const std::optional<VolumeInformation> info = Information(PathOrEmpty(rootPathName));
    if (!info)
        return FALSE;
    // The label is converted before it is cut, so the cut counts bytes of the ASCII text, in which
    // each non-ASCII character takes one '?'.
    CopyToBuffer(AnsiText(info->Label), volumeNameBuffer, volumeNameSize);
    Store(volumeSerialNumber, info->SerialNumber);
    Store(maximumComponentLength, info->MaximumComponentLength);
    Store(fileSystemFlags, info->FileSystemFlags);
    CopyToBuffer(AnsiText(info->FileSystemName), fileSystemNameBuffer, fileSystemNameSize);
    return TRUE;
}

BOOL VolumeBackend::GetDiskFreeSpaceExA(const char* directoryName,
                                        ULONGLONG* freeBytesAvailableToCaller,
                                        ULONGLONG* totalNumberOfBytes,
                                        ULONGLONG* totalNumberOfFreeBytes)
{
    const std::optional<VolumeFreeSpace> space = FreeSpace(PathOrEmpty(directoryName));
    if (!space)
        return FALSE;
    Store(freeBytesAvailableToCaller, space->FreeBytesAvailableToCaller);
    Store(totalNumberOfBytes, space->TotalNumberOfBytes);
    Store(totalNumberOfFreeBytes, space->TotalNumberOfFreeBytes);
    return TRUE;
}

BOOL VolumeBackend::GetDiskFreeSpaceA(const char* rootPathName, DWORD* sectorsPerCluster,
                                      DWORD* bytesPerSector, DWORD* numberOfFreeClusters,
                                      DWORD* totalNumberOfClusters)
{
    const std::optional<VolumeClusters> clusters = Clusters(PathOrEmpty(rootPathName));
    if (!clusters)
        return FALSE;
    Store(sectorsPerCluster, clusters->SectorsPerCluster);
    Store(bytesPerSector, clusters->BytesPerSector);
    Store(numberOfFreeClusters, clusters->NumberOfFreeClusters);
    Store(totalNumberOfClusters, clusters->TotalNumberOfClusters);
    return TRUE;
}

// Only exactly three characters of the form "X:\" qualify: "C:\" and "c:\" both give 'C', while
// "C:", "C:\x" and "1:\" give 0.
char DriveLetterOf(std::string_view rootPath)
{
    if (rootPath.size() != 3 || rootPath[1] != ':' || rootPath[2] != '\\')
        return 0;
    const char letter = rootPath[0];
    if (letter >= 'a' && letter <= 'z')
        return static_cast<char>(letter - 'a' + 'A');
    return letter >= 'A' && letter <= 'Z' ? letter : 0;
}

std::string AnsiText(std::string_view utf8)
{
    std::string ansi;
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x80)
            ansi += c;
        else if ((byte & 0xC0) != 0x80) // the lead byte of a character; its followers drop
            ansi += '?';
    }
    return ansi;
}

} // namespace platform
