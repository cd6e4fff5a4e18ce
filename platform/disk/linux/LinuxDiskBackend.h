#pragma once
// Real drives on Linux: "\\.\PhysicalDriveN" is the drive at position N as DriveTopology
// places the kernel's drives, and the device map comes from sysfs. An ATA drive's S.M.A.R.T.
// commands go through quillaro-ata-helper as ATA pass-through; an NVMe drive answers the version
// query without S.M.A.R.T. capabilities, as the Windows storage driver does, and its identify
// data and health log, asked for with the storage driver's protocol-specific query, come
// through quillaro-nvme-helper; without that helper or its capabilities, its identify data
// holds what sysfs tells (model, serial number, firmware) and its health log is refused.
// Opening a position without a drive fails, as it would on
// Windows; the access asked for does not matter, as the helpers only ever open a node
// read-only. What the caller may change is the helpers' to decide, from who runs them: a
// self-test's start or abort for anyone but root and the group that may write the disk's node
// ("disk" on Debian) fails with ERROR_ACCESS_DENIED, and the position's note says who may.

#include "DriveTopology.h"
#include "HelperSession.h"
#include "RequestAnswers.h"

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>

namespace platform {

class LinuxDiskBackend final : public disk::RequestAnsweringBackend {
public:
    // The live system: /sys and the helpers the program finds (HelperForProgram).
    LinuxDiskBackend();
    // answerBound: how long each answer of a helper may take (see ata::kAnswerBound).
    LinuxDiskBackend(std::filesystem::path sysfsRoot, std::filesystem::path helper,
                     std::chrono::milliseconds answerBound = ata::kAnswerBound,
                     std::filesystem::path nvmeHelper = {});

    BOOL GetVersionExA(OSVERSIONINFOA& info) override;
    HANDLE CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode,
                       DWORD creationDisposition) override;
    BOOL CloseHandle(HANDLE handle) override;

    // Why drives could not be reached, the reads they failed and the devices left out, as of
    // this back end's latest call.
    DriveReadNotes Notes() const override { return notes_; }

private:
    struct OpenDevice {
        int position = 0;
        ata::DriveClass deviceClass = ata::DriveClass::None;
        std::uint8_t deviceMap = 0;                 // as sysfs told it when the device was opened
        std::unique_ptr<ata::HelperSession> helper; // the ATA or the NVMe helper, as the class
        // An NVMe drive's controller in sysfs, read instead while the helper cannot serve it.
        std::filesystem::path controller;
        bool withoutHelper = false;
    };

    BOOL Answer(HANDLE device, const disk::CalledRequest& call, std::span<BYTE> output,
                DWORD& bytesReturned) override;
    // An NVMe drive's identify data and health log, through the NVMe helper.
    BOOL QueryNvme(OpenDevice& device, disk::DiskRequest request, std::span<BYTE> output,
                   DWORD& bytesReturned);
    // The identify data an NVMe drive shows without its helper, from sysfs; the health log
    // is refused, and the position's note says it is missing.
    BOOL QueryNvmeSysfs(const OpenDevice& device, disk::DiskRequest request, std::span<BYTE> output,
                        DWORD& bytesReturned);
    // Why `helper` gave no answer for the device: the drive did not answer within the bound, or
    // the helper stopped.
    std::string NoAnswerProblem(const OpenDevice& device,
                                const std::filesystem::path& helper) const;
    // A helper refused to change the drive for this caller: the call fails with
    // ERROR_ACCESS_DENIED, and the position's note says who may.
    BOOL RefuseChange(const OpenDevice& device);
    // An ATA command, through the ATA helper.
    BOOL RunCommand(OpenDevice& device, disk::DiskRequest request, std::span<BYTE> output,
                    DWORD& bytesReturned);

    std::filesystem::path sysfsRoot_;
    std::filesystem::path helper_;
    std::filesystem::path nvmeHelper_;
    std::chrono::milliseconds answerBound_;
    std::map<HANDLE, OpenDevice> open_;
    HANDLE nextHandle_ = 1;
    DriveReadNotes notes_;
};

} // namespace platform
