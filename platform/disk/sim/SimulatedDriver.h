#pragma once
// A disk driver that answers S.M.A.R.T. requests from a DriveSet, the way the Windows drivers
// do: on the NT family "\\.\PhysicalDriveN" opens the drive at position N, on the 9x family
// "\\.\SMARTVSD" is one device serving all four positions. Either way each command goes to
// the position named by its bDriveNumber. On the NT family an NVMe drive's own device also
// answers the storage driver's NVMe queries. Every request is recorded for tests to inspect, and
// the self-test starts the drives took besides.

#include "DriveSet.h"
#include "RequestAnswers.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::sim {

struct DriverRequest {
    enum class Call { CreateFile, DeviceIoControl, CloseHandle };

    Call call = Call::CreateFile;
    HANDLE handle = INVALID_HANDLE_VALUE; // the handle used, or the one CreateFileA returned
    BOOL result = FALSE;                  // CreateFileA: TRUE when a handle was returned

    // CreateFileA
    std::string path;
    DWORD access = 0;
    DWORD shareMode = 0;
    DWORD disposition = 0;

    // DeviceIoControl
    DWORD controlCode = 0;
    std::vector<std::uint8_t> input; // the inputLength bytes passed in
    DWORD inputLength = 0;
    DWORD outputLength = 0;
};

class SimulatedDriver final : public disk::RequestAnsweringBackend {
public:
    enum class Log { Keep, Discard };

    // Log::Discard suits long runs (the program itself, benchmarks): nothing accumulates.
    explicit SimulatedDriver(DriveSet drives, Log log = Log::Keep);

    BOOL GetVersionExA(OSVERSIONINFOA& info) override;
    HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode,
                       DWORD creationDisposition) override;
    BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                         DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                         DWORD& bytesReturned) override;
    BOOL CloseHandle(HANDLE handle) override;

    // The drives can be changed between reads, as a user swaps disks.
    DriveSet& Drives() { return drives_; }

    const std::vector<DriverRequest>& Requests() const { return requests_; }
    void ClearRequests() { requests_.clear(); }

    // The self-test starts and aborts the drives took, in order.
    const std::vector<disk::RequestAt>& SelfTestCommands() const { return selfTestCommands_; }

    int VersionInfoQueries() const { return versionInfoQueries_; } // GetVersionExA calls
    int HandlesOpened() const { return handlesOpened_; }
    int HandlesClosed() const { return handlesClosed_; }
    int OpenHandles() const { return static_cast<int>(open_.size()); }

private:
    struct OpenDevice {
        HANDLE handle;
        int position; // NT: the physical drive; 9x: -1, SMARTVSD serves every position
        DWORD access;
    };

    bool IsNt() const { return drives_.platformId == VER_PLATFORM_WIN32_NT; }
    int PositionForPath(std::string_view path) const;
    bool DeviceSwitchSet(int position, bool SimulatedPosition::*failure) const;
    const OpenDevice* FindOpen(HANDLE handle) const;

    // The open device, when its access allows the control code; else nothing. Every request that
    // changes a drive is sent with a code that needs read and write access.
    const OpenDevice* FindAllowed(HANDLE handle, DWORD ioControlCode) const;
    BOOL Answer(HANDLE device, const disk::CalledRequest& call, std::span<BYTE> output,
                DWORD& bytesReturned) override;
    BOOL AnswerOtherCall(HANDLE device, DWORD ioControlCode, void* outBuffer,
                         DWORD outBufferSize) override;
    BOOL AnswerVersion(const OpenDevice& device, std::span<BYTE> output,
                       DWORD& bytesReturned) const;
    BOOL AnswerCommand(const disk::CalledRequest& call, std::span<BYTE> output,
                       DWORD& bytesReturned) const;
    BOOL AnswerNvmeQuery(const OpenDevice& device, disk::DiskRequest request,
                         std::span<BYTE> output, DWORD& bytesReturned) const;
    BOOL AnswerSelfTestCommand(const OpenDevice& device, const disk::CalledRequest& call,
                               std::span<BYTE> output, DWORD& bytesReturned);

    DriveSet drives_;
    Log log_;
    std::vector<DriverRequest> requests_;
    std::vector<disk::RequestAt> selfTestCommands_;
    std::vector<OpenDevice> open_;
    std::int32_t nextHandle_ = 0x40;
    int versionInfoQueries_ = 0;
    int handlesOpened_ = 0;
    int handlesClosed_ = 0;
};

} // namespace platform::sim
