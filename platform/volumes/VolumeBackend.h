#pragma once
// kernel32's volume calls with their Windows signatures. The program asks a VolumeBackend;
// on Linux, LinuxVolumes answers from the mounted file systems, on Windows WindowsVolumes
// passes the questions to the system. A root path is a drive letter
// with colon and backslash ("C:\", any case) or, on Linux, a mount point ("/home").
//
// The Win32 calls are written once here, over four plain questions that each back end
// answers: the buffers, their sizes and the ANSI conversion stay the same for all of them.

#include "Win32Types.h"

#include <optional>
#include <string>
#include <string_view>

#ifndef _WIN32
constexpr UINT DRIVE_UNKNOWN = 0;
constexpr UINT DRIVE_NO_ROOT_DIR = 1;
constexpr UINT DRIVE_REMOVABLE = 2;
constexpr UINT DRIVE_FIXED = 3;
constexpr UINT DRIVE_REMOTE = 4;
constexpr UINT DRIVE_CDROM = 5;
constexpr UINT DRIVE_RAMDISK = 6;

constexpr DWORD FILE_READ_ONLY_VOLUME = 0x00080000;
#endif

namespace platform {

// What GetVolumeInformationA reports, before it is cut to the caller's buffers. Texts in
// UTF-8, as the system gives them.
struct VolumeInformation {
    std::string Label;
    DWORD SerialNumber = 0;
    DWORD MaximumComponentLength = 0;
    DWORD FileSystemFlags = 0;
    std::string FileSystemName;
};

struct VolumeFreeSpace {
    ULONGLONG FreeBytesAvailableToCaller = 0;
    ULONGLONG TotalNumberOfBytes = 0;
    ULONGLONG TotalNumberOfFreeBytes = 0;
};

struct VolumeClusters {
    DWORD SectorsPerCluster = 0;
    DWORD BytesPerSector = 0;
    DWORD NumberOfFreeClusters = 0;
    DWORD TotalNumberOfClusters = 0;
};

// Where a volume lives on this machine, for telling the user.
struct VolumeLocation {
    std::string MountPoint;
    std::string Device;
};

class VolumeBackend {
public:
    virtual ~VolumeBackend() = default;

    UINT GetDriveTypeA(const char* rootPathName);
    // The label and the file-system name are cut to fit their buffers with the NUL, and
    // characters outside ASCII become '?'. Null pointers are skipped.
    BOOL GetVolumeInformationA(const char* rootPathName, char* volumeNameBuffer,
                               DWORD volumeNameSize, DWORD* volumeSerialNumber,
                               DWORD* maximumComponentLength, DWORD* fileSystemFlags,
                               char* fileSystemNameBuffer, DWORD fileSystemNameSize);
    BOOL GetDiskFreeSpaceExA(const char* directoryName, ULONGLONG* freeBytesAvailableToCaller,
                             ULONGLONG* totalNumberOfBytes, ULONGLONG* totalNumberOfFreeBytes);
    BOOL GetDiskFreeSpaceA(const char* rootPathName, DWORD* sectorsPerCluster,
                           DWORD* bytesPerSector, DWORD* numberOfFreeClusters,
                           DWORD* totalNumberOfClusters);

    // Not a Win32 call: the mount point and device behind a root path, none for no volume.
    virtual std::optional<VolumeLocation> LocateVolume(std::string_view rootPath) = 0;

private:
    virtual UINT DriveType(std::string_view rootPath) = 0;
    virtual std::optional<VolumeInformation> Information(std::string_view rootPath) = 0;
    virtual std::optional<VolumeFreeSpace> FreeSpace(std::string_view rootPath) = 0;
    virtual std::optional<VolumeClusters> Clusters(std::string_view rootPath) = 0;
};

// A drive-letter root path's letter in upper case, or 0 when the path is no "X:\".
char DriveLetterOf(std::string_view rootPath);

// UTF-8 text as the ANSI calls hand it out: ASCII stays, each other character becomes '?'.
std::string AnsiText(std::string_view utf8);

} // namespace platform
