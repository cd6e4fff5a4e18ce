#include "SimulatedDriver.h"

#include "AsciiCase.h"
#include "DriverKit.h"
#include "PhysicalDrive.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

namespace platform::sim {
namespace {

constexpr std::string_view kSmartVsdPath = "\\\\.\\SMARTVSD";

// The ATA error register of a drive that aborted a command.
constexpr BYTE ATA_ERROR_ABORTED = 0x04;

// An NT control code names the access its handle needs in bits 14 and 15.
DWORD RequiredAccess(DWORD ioControlCode)
{
    const DWORD bits = (ioControlCode >> 14) & 3;
    return ((bits & 1) != 0 ? GENERIC_READ : 0) | ((bits & 2) != 0 ? GENERIC_WRITE : 0);
}

BYTE DeviceMap(const DriveSet& drives)
{
    unsigned map = 0;
    for (unsigned i = 0; i < kPositionCount; ++i) {
        if (drives.positions[i].present)
            map |= 1u << i;
        if (drives.positions[i].atapi)
            map |= 1u << (i + 4);
    }
    return static_cast<BYTE>(map);
}

bool IsSmartCommandCode(DWORD ioControlCode)
{
    return ioControlCode == SMART_SEND_DRIVE_COMMAND || ioControlCode == SMART_RCV_DRIVE_DATA;
}

// A refused command leaves the drive's abort in the status block, as real drivers do.
BOOL Abort(void* out, DWORD outSize)
{
    if (out != nullptr && outSize >= SENDCMDOUT_HEADER_LENGTH) {
        DRIVERSTATUS status{};
        status.bDriverError = SMART_IDE_ERROR;
        status.bIDEError = ATA_ERROR_ABORTED;
        std::memcpy(static_cast<BYTE*>(out) + offsetof(SENDCMDOUTPARAMS, DriverStatus), &status,
                    sizeof status);
    }
    return FALSE;
}

// What a drive holds for a request, and whether it refuses it.
struct DriveAnswer {
    std::span<const BYTE> data;
    bool refused = false;
};

// Nothing for a request the drive has no answer to.
std::optional<DriveAnswer> AnswerOf(const SimulatedPosition& drive, disk::DiskRequest request)
{
    switch (request) {
    case disk::DiskRequest::EnableSmart:
        return DriveAnswer{{}, drive.enableRefused};
    case disk::DiskRequest::Identify:
        return DriveAnswer{drive.identify, drive.identifyRefused};
    case disk::DiskRequest::ReadSmartData:
        return DriveAnswer{drive.values, drive.valuesRefused};
    case disk::DiskRequest::ReadThresholds:
        return DriveAnswer{drive.thresholds, drive.thresholdsRefused};
    case disk::DiskRequest::NvmeIdentify:
        return DriveAnswer{drive.nvmeIdentify, drive.nvmeIdentifyRefused};
    case disk::DiskRequest::NvmeHealthLog:
        return DriveAnswer{drive.healthLog, drive.healthLogRefused};
    case disk::DiskRequest::SmartStatus:
    case disk::DiskRequest::PowerMode:
    case disk::DiskRequest::DriverVersion:
        break; // the drive's registers (OutputRegisters), or the driver's
    case disk::DiskRequest::ReadSelfTestLog:
        return DriveAnswer{drive.selfTestLog, drive.selfTestLogRefused};
    case disk::DiskRequest::NvmeSelfTestLog:
        return DriveAnswer{drive.nvmeSelfTestLog, drive.nvmeSelfTestLogRefused};
    case disk::DiskRequest::StartShortSelfTest:
    case disk::DiskRequest::StartExtendedSelfTest:
    case disk::DiskRequest::StartConveyanceSelfTest:
    case disk::DiskRequest::AbortSelfTest:
    case disk::DiskRequest::NvmeStartShortSelfTest:
    case disk::DiskRequest::NvmeStartExtendedSelfTest:
    case disk::DiskRequest::NvmeAbortSelfTest:
        break; // they change the drive (TakeSelfTestCommand)
    }
    return std::nullopt;
}

// SMART READ DATA's self-test execution status: a test just started (in progress, 90% left),
// or one the host aborted. The sector's checksum (its last byte) is kept right.
constexpr std::size_t kExecutionStatusAt = 363;
constexpr BYTE kStatusJustStarted = 0xF9;
constexpr BYTE kStatusAbortedByHost = 0x10;

void SetExecutionStatus(Sector& values, BYTE status)
{
    const BYTE old = values[kExecutionStatusAt];
    values[kExecutionStatusAt] = status;
    values.back() = static_cast<BYTE>(values.back() + old - status);
}

// The Device Self-test log's head: the operation running (0 none) and its percent complete.
void SetCurrentOperation(NvmeSelfTestLog& log, DWORD code)
{
    log[0] = static_cast<BYTE>(code);
    log[1] = 0;
}

// A drive takes a start or an abort: it shows where the drive tells its progress.
void TakeSelfTestCommand(SimulatedPosition& drive, disk::DiskRequest request)
{
    switch (request) {
    case disk::DiskRequest::StartShortSelfTest:
    case disk::DiskRequest::StartExtendedSelfTest:
    case disk::DiskRequest::StartConveyanceSelfTest:
        return SetExecutionStatus(drive.values, kStatusJustStarted);
    case disk::DiskRequest::AbortSelfTest:
        return SetExecutionStatus(drive.values, kStatusAbortedByHost);
    case disk::DiskRequest::NvmeStartShortSelfTest:
        return SetCurrentOperation(drive.nvmeSelfTestLog, NVME_SELF_TEST_SHORT);
    case disk::DiskRequest::NvmeStartExtendedSelfTest:
        return SetCurrentOperation(drive.nvmeSelfTestLog, NVME_SELF_TEST_EXTENDED);
    case disk::DiskRequest::NvmeAbortSelfTest:
        return SetCurrentOperation(drive.nvmeSelfTestLog, 0);
    default:
        return;
    }
}

// STORAGE_PROTOCOL_STATUS_ERROR: the storage driver passed the command on and the drive failed it.
constexpr DWORD kProtocolStatusError = 0x2;

// A drive's refusal of a start or an abort: an ATA drive aborts the command; an NVMe drive fails
// it, which the storage driver reports in the protocol command's ReturnStatus.
BOOL RefuseSelfTestCommand(disk::DiskRequest request, std::span<BYTE> output, DWORD& bytesReturned)
{
    if (!disk::IsProtocolCommand(request))
        return Abort(output.data(), static_cast<DWORD>(output.size()));
    bytesReturned = disk::WriteAnswer(request, {}, output);
    std::memcpy(output.data() + offsetof(STORAGE_PROTOCOL_COMMAND, ReturnStatus),
                &kProtocolStatusError, sizeof kProtocolStatusError);
    return TRUE;
}

// The registers a drive answers a register request with; nothing when it aborts it.
std::optional<IDEREGS> OutputRegisters(const SimulatedPosition& drive, disk::DiskRequest request)
{
    IDEREGS registers{0, 0, 0, 0, 0, DRIVE_HEAD_MASTER, ATA_STATUS_READY, 0};
    if (request == disk::DiskRequest::SmartStatus) {
        if (drive.smartStatusRefused)
            return std::nullopt;
        registers.bCylLowReg = drive.smartFailing ? SMART_FAILING_CYL_LOW : SMART_CYL_LOW;
        registers.bCylHighReg = drive.smartFailing ? SMART_FAILING_CYL_HI : SMART_CYL_HI;
        return registers;
    }
    if (drive.powerModeRefused)
        return std::nullopt;
    registers.bSectorCountReg = drive.standby ? ATA_POWER_STANDBY
                                : drive.idle  ? ATA_POWER_IDLE
                                              : ATA_POWER_ACTIVE;
    return registers;
}

} // namespace

SimulatedDriver::SimulatedDriver(DriveSet drives, Log log) : drives_(std::move(drives)), log_(log)
{
}

BOOL SimulatedDriver::GetVersionExA(OSVERSIONINFOA& info)
{
    ++versionInfoQueries_;
    if (info.dwOSVersionInfoSize != sizeof(OSVERSIONINFOA))
        return FALSE;
    std::memset(&info, 0, sizeof info);
    info.dwOSVersionInfoSize = sizeof info;
    info.dwPlatformId = drives_.platformId;
    info.dwMajorVersion = IsNt() ? 5 : 4;
    info.dwMinorVersion = IsNt() ? 1 : 10;
    return TRUE;
}

// The position a path opens, -1 for SMARTVSD (all of them), -2 for no such device.
int SimulatedDriver::PositionForPath(std::string_view path) const
{
    if (!IsNt())
        return EqualsIgnoringAsciiCase(path, kSmartVsdPath) ? -1 : -2;
    const auto number = PhysicalDrivePosition(path);
    if (!number)
        return -2;
    const SimulatedPosition& drive = drives_.positions[static_cast<std::size_t>(*number)];
    return drive.present || drive.nvme ? *number : -2;
}

// SMARTVSD stands for all four positions, so a device-level failure at any of them is its own.
bool SimulatedDriver::DeviceSwitchSet(int position, bool SimulatedPosition::*failure) const
{
    if (position >= 0)
        return drives_.positions[static_cast<std::size_t>(position)].*failure;
    return std::any_of(drives_.positions.begin(), drives_.positions.end(),
                       [failure](const SimulatedPosition& p) { return p.*failure; });
}

HANDLE SimulatedDriver::CreateFileA(const char* path, DWORD desiredAccess, DWORD shareMode,
                                    DWORD creationDisposition)
{
    HANDLE handle = INVALID_HANDLE_VALUE;
    const int position = PositionForPath(path);
    // The 9x family loads SMARTVSD by "creating" it; NT disks are opened as they exist.
    const DWORD expectedDisposition = IsNt() ? OPEN_EXISTING : CREATE_NEW;
    if (position != -2 && creationDisposition == expectedDisposition &&
        !DeviceSwitchSet(position, &SimulatedPosition::cannotOpen)) {
        handle = LongToHandle(nextHandle_);
        nextHandle_ += 4;
        open_.push_back({handle, position, desiredAccess});
        ++handlesOpened_;
    }
    if (log_ == Log::Keep) {
        DriverRequest& request = requests_.emplace_back();
        request.call = DriverRequest::Call::CreateFile;
        request.handle = handle;
        request.result = handle != INVALID_HANDLE_VALUE;
        request.path = path;
        request.access = desiredAccess;
        request.shareMode = shareMode;
        request.disposition = creationDisposition;
    }
    return handle;
}

const SimulatedDriver::OpenDevice* SimulatedDriver::FindOpen(HANDLE handle) const
{
    const auto found = std::find_if(open_.begin(), open_.end(),
                                    [handle](const OpenDevice& d) { return d.handle == handle; });
    return found != open_.end() ? &*found : nullptr;
}

BOOL SimulatedDriver::DeviceIoControl(HANDLE device, DWORD ioControlCode, const void* inBuffer,
                                      DWORD inBufferSize, void* outBuffer, DWORD outBufferSize,
                                      DWORD& bytesReturned)
{
    if (log_ == Log::Discard)
        return RequestAnsweringBackend::DeviceIoControl(
            device, ioControlCode, inBuffer, inBufferSize, outBuffer, outBufferSize, bytesReturned);
    DriverRequest request;
    request.call = DriverRequest::Call::DeviceIoControl;
    request.handle = device;
    request.controlCode = ioControlCode;
    request.inputLength = inBufferSize;
    request.outputLength = outBufferSize;
    // Taken before the answer: an NVMe query's answer overwrites it in the same buffer.
    if (inBuffer != nullptr) {
        const auto* bytes = static_cast<const std::uint8_t*>(inBuffer);
        request.input.assign(bytes, bytes + inBufferSize);
    }
    request.result = RequestAnsweringBackend::DeviceIoControl(
        device, ioControlCode, inBuffer, inBufferSize, outBuffer, outBufferSize, bytesReturned);
    requests_.push_back(std::move(request));
    return requests_.back().result;
}

const SimulatedDriver::OpenDevice* SimulatedDriver::FindAllowed(HANDLE handle,
                                                                DWORD ioControlCode) const
{
    const OpenDevice* open = FindOpen(handle);
    const DWORD required = RequiredAccess(ioControlCode);
    if (open == nullptr || (IsNt() && (open->access & required) != required))
        return nullptr;
    return open;
}

BOOL SimulatedDriver::Answer(HANDLE device, const disk::CalledRequest& call, std::span<BYTE> output,
                             DWORD& bytesReturned)
{
    const disk::RequestRow& row = disk::RowOf(call.request);
    const OpenDevice* open = FindAllowed(device, row.controlCode);
    if (open == nullptr)
        return Fail(ERROR_ACCESS_DENIED);
    if (row.access == disk::Access::ChangesDrive)
        return AnswerSelfTestCommand(*open, call, output, bytesReturned);
    switch (row.family) {
    case disk::Family::Driver:
        return AnswerVersion(*open, output, bytesReturned);
    case disk::Family::Nvme:
        return AnswerNvmeQuery(*open, call.request, output, bytesReturned);
    case disk::Family::Ata:
        return AnswerCommand(call, output, bytesReturned);
    }
    return FALSE;
}

// An ATA command goes to the position its record names; an NVMe command to its own device's
// drive. A drive that takes it records it and shows it in its progress.
BOOL SimulatedDriver::AnswerSelfTestCommand(const OpenDevice& device,
                                            const disk::CalledRequest& call, std::span<BYTE> output,
                                            DWORD& bytesReturned)
{
    const bool nvme = disk::RowOf(call.request).family == disk::Family::Nvme;
    const int position = nvme ? device.position : call.driveNumber;
    if (position < 0)
        return FALSE; // SMARTVSD passes no NVMe commands
    SimulatedPosition& drive = drives_.positions[static_cast<std::size_t>(position)];
    if (nvme ? !drive.nvme : !drive.present)
        return FALSE; // nothing there takes the command
    if (drive.selfTestStartRefused)
        return RefuseSelfTestCommand(call.request, output, bytesReturned);
    TakeSelfTestCommand(drive, call.request);
    if (log_ == Log::Keep)
        selfTestCommands_.push_back({position, call.request});
    bytesReturned = disk::WriteAnswer(call.request, {}, output);
    return TRUE;
}

// A SMART command the table does not hold is one the drive aborts.
BOOL SimulatedDriver::AnswerOtherCall(HANDLE device, DWORD ioControlCode, void* outBuffer,
                                      DWORD outBufferSize)
{
    if (FindAllowed(device, ioControlCode) != nullptr && IsSmartCommandCode(ioControlCode))
        return Abort(outBuffer, outBufferSize);
    return FALSE;
}

BOOL SimulatedDriver::AnswerVersion(const OpenDevice& device, std::span<BYTE> output,
                                    DWORD& bytesReturned) const
{
    if (DeviceSwitchSet(device.position, &SimulatedPosition::versionQueryFails))
        return FALSE;
    // The driver of an NVMe disk takes no S.M.A.R.T. commands.
    const bool nvme =
        device.position >= 0 && drives_.positions[static_cast<std::size_t>(device.position)].nvme;
    bytesReturned = disk::WriteVersion(DeviceMap(drives_), !nvme, output);
    return TRUE;
}

// Each command goes to the position its record names, on either family.
BOOL SimulatedDriver::AnswerCommand(const disk::CalledRequest& call, std::span<BYTE> output,
                                    DWORD& bytesReturned) const
{
    const SimulatedPosition& drive = drives_.positions[static_cast<std::size_t>(call.driveNumber)];
    if (!drive.present)
        return FALSE; // nothing on the cable answers
    if (disk::AnswersWithRegisters(call.request)) {
        const auto registers = OutputRegisters(drive, call.request);
        if (!registers)
            return Abort(output.data(), static_cast<DWORD>(output.size()));
        bytesReturned = disk::WriteAnswer(
            call.request, std::span(reinterpret_cast<const BYTE*>(&*registers), sizeof *registers),
            output);
        return TRUE;
    }
    const auto answer = AnswerOf(drive, call.request);
    if (!answer)
        return FALSE;
    if (answer->refused)
        return Abort(output.data(), static_cast<DWORD>(output.size()));
    bytesReturned = disk::WriteAnswer(call.request, answer->data, output);
    return TRUE;
}

// The storage driver's protocol-specific query for an NVMe drive on its own device: Identify
// Controller and the health log.
BOOL SimulatedDriver::AnswerNvmeQuery(const OpenDevice& device, disk::DiskRequest request,
                                      std::span<BYTE> output, DWORD& bytesReturned) const
{
    if (device.position < 0)
        return FALSE; // SMARTVSD has no storage queries
    const SimulatedPosition& drive = drives_.positions[static_cast<std::size_t>(device.position)];
    if (!drive.nvme)
        return FALSE;
    const auto answer = AnswerOf(drive, request);
    if (!answer || answer->refused)
        return FALSE;
    bytesReturned = disk::WriteAnswer(request, answer->data, output);
    return TRUE;
}

BOOL SimulatedDriver::CloseHandle(HANDLE handle)
{
    const bool known =
        std::erase_if(open_, [handle](const OpenDevice& d) { return d.handle == handle; }) != 0;
    if (known)
        ++handlesClosed_;
    if (log_ == Log::Keep) {
        DriverRequest& request = requests_.emplace_back();
        request.call = DriverRequest::Call::CloseHandle;
        request.handle = handle;
        request.result = known;
    }
    return known;
}

} // namespace platform::sim
