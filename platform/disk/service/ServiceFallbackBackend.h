#pragma once
// The program's disks on Windows: the system's own driver where this process may use it (an
// elevated one), else the disk service, behind the one seam. A position is the system's when
// it opens and answers the driver's version query; otherwise the service is asked, so that a
// program without administrator rights, or a driver that answers nothing (Wine's), still reads
// what the service reads.

#include "DiskBackend.h"
#include "DriverKit.h"
#include "Product.h"

#include <bitset>
#include <map>
#include <memory>
#include <string>

namespace platform::diskservice {

// Why a position reads as not installed when the system refused this process the disk and no
// disk service runs.
inline const std::string kNeedsRightsProblem =
    std::string("needs administrator rights or ") + kDiskServicePhrase;

class ServiceFallbackBackend final : public DiskBackend {
public:
    ServiceFallbackBackend(std::unique_ptr<DiskBackend> system,
                           std::unique_ptr<DiskBackend> service)
        : system_(std::move(system)), service_(std::move(service))
    {
    }

    BOOL GetVersionExA(OSVERSIONINFOA& info) override { return system_->GetVersionExA(info); }
    HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode,
                       DWORD creationDisposition) override;
    BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                         DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                         DWORD& bytesReturned) override;
    BOOL CloseHandle(HANDLE handle) override;
    DWORD GetLastError() const override { return lastError_; }

    // kNeedsRightsProblem from the latest position that neither way reached, until one is
    // reached again; else what the service noticed. A position keeps kNeedsRightsProblem as its
    // own until it is read again.
    DriveReadNotes Notes() const override;

private:
    // A handle of this back end: the back end that opened the device, and its own handle.
    struct Route {
        DiskBackend* backend;
        HANDLE handle;
    };

    bool AnswersVersionQuery(HANDLE device);
    HANDLE Open(DiskBackend& backend, HANDLE handle);
    const Route* Find(HANDLE handle);

    std::unique_ptr<DiskBackend> system_;
    std::unique_ptr<DiskBackend> service_;
    std::map<HANDLE, Route> open_;
    std::int32_t nextHandle_ = 1;
    DWORD lastError_ = ERROR_SUCCESS;
    bool neededRights_ = false;
    std::bitset<kPositionCount> neededRightsAt_; // at each position's latest read
};

} // namespace platform::diskservice
