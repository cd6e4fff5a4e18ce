#pragma once
// The handful of Win32 types, constants and records that the drive-access code is written
// against. A Windows build takes them from <windows.h>; on Linux they are ours.

#include <cstddef>
#include <cstdint>

#ifdef _WIN32

#include <windows.h>

#else

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint32_t;
using ULONGLONG = std::uint64_t;
using LONG = std::int32_t;
using BOOL = std::int32_t;
using HANDLE = std::int32_t; // handles are 32-bit throughout the program

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;
constexpr HANDLE INVALID_HANDLE_VALUE = -1;

// Handle values as numbers, for drivers that hand out handles of their own.
constexpr HANDLE LongToHandle(std::int32_t value)
{
    return value;
}

constexpr DWORD GENERIC_READ = 0x80000000;
constexpr DWORD GENERIC_WRITE = 0x40000000;
constexpr DWORD FILE_SHARE_READ = 1;
constexpr DWORD FILE_SHARE_WRITE = 2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD OPEN_EXISTING = 3;

constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1; // the 9x family
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

// The system's error codes, as GetLastError and the registry calls report them.
constexpr LONG ERROR_SUCCESS = 0;
constexpr LONG ERROR_INVALID_FUNCTION = 1;
constexpr LONG ERROR_FILE_NOT_FOUND = 2;
constexpr LONG ERROR_ACCESS_DENIED = 5;
constexpr LONG ERROR_INVALID_HANDLE = 6;
constexpr LONG ERROR_INVALID_DATA = 13;
constexpr LONG ERROR_OUTOFMEMORY = 14;
constexpr LONG ERROR_INVALID_PARAMETER = 87;
constexpr LONG ERROR_DISK_FULL = 112;
constexpr LONG ERROR_INSUFFICIENT_BUFFER = 122;
constexpr LONG ERROR_BUSY = 170;
constexpr LONG ERROR_PIPE_BUSY = 231;
constexpr LONG ERROR_MORE_DATA = 234;
constexpr LONG ERROR_CANTWRITE = 1013;

#pragma pack(push, 1)
struct OSVERSIONINFOA {
    DWORD dwOSVersionInfoSize;
    DWORD dwMajorVersion;
    DWORD dwMinorVersion;
    DWORD dwBuildNumber;
    DWORD dwPlatformId;
    char szCSDVersion[128];
};
#pragma pack(pop)

#endif

static_assert(sizeof(OSVERSIONINFOA) == 148);
static_assert(offsetof(OSVERSIONINFOA, dwPlatformId) == 16);
static_assert(offsetof(OSVERSIONINFOA, szCSDVersion) == 20);
