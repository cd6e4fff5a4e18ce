#pragma once
// Real drives on Linux: "\\.\PhysicalDriveN" is the N-th ATA device libata knows, the device
// map comes from sysfs, and the S.M.A.R.T. commands go through quillaro-ata-helper as ATA
// pass-through. Opening a position without an ATA device fails, as it would on Windows; the
// access asked for does not matter, as the helper only ever opens a node read-only.

#include "DiskBackend.h"
#include "HelperSession.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

namespace platform {

class LinuxDiskBackend final : public DiskBackend {
public:
    // The live system: /sys and the helper the program finds (HelperForProgram).
    LinuxDiskBackend();
    // answerBound: how long each answer of the helper may take (see ata::kAnswerBound).
    LinuxDiskBackend(std::filesystem::path sysfsRoot, std::filesystem::path helper,
                     std::chrono::milliseconds answerBound = ata::kAnswerBound);

    BOOL GetVersionExA(OSVERSIONINFOA& info) override;
    HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode,
                       DWORD creationDisposition) override;
    BOOL DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                         DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                         DWORD& bytesReturned) override;
    BOOL CloseHandle(HANDLE handle) override;

    // Why drives could not be reached, the reads they failed and the devices left out, as of
    // this back end's latest call.
    DriveReadNotes Notes() const override { return notes_; }

private:
    struct OpenDevice {
        int position = 0;
        std::uint8_t deviceMap = 0; // as sysfs told it when the device was opened
        std::unique_ptr<ata::HelperSession> helper;
    };

    static BOOL AnswerVersion(const OpenDevice& device, void* outBuffer, DWORD outBufferSize,
                              DWORD& bytesReturned);
    // The storage driver's protocol-specific query: an NVMe drive's identify data and health
    // log, as the drive-access code asks for them; the one place they reach this back end.
    BOOL QueryNvme(OpenDevice& device, const void* inBuffer, DWORD inBufferSize, void* outBuffer,
                   DWORD outBufferSize, DWORD& bytesReturned);
    BOOL RunCommand(OpenDevice& device, DWORD ioControlCode, const void* inBuffer,
                    DWORD inBufferSize, void* outBuffer, DWORD outBufferSize, DWORD& bytesReturned);

    std::filesystem::path sysfsRoot_;
    std::filesystem::path helper_;
    std::chrono::milliseconds answerBound_;
    std::map<HANDLE, OpenDevice> open_;
    HANDLE nextHandle_ = 1;
    DriveReadNotes notes_;
};

} // namespace platform
