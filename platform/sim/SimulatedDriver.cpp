/*
 * Simulates the Windows calls a drive-health reader makes and answers them from a DriveSet of
 * positions. The platform id picks the family: NT opens each drive by its own path and checks the
 * handle's access against the control code, while 9x opens only SMARTVSD, which stands for every
 * position. CreateFileA adds each handle to open_, DeviceIoControl finds it there and routes it by
 * control code to the version, NVMe or ATA answer, and CloseHandle removes it. With Log::Keep
 * every call, failed or not, is appended to requests_.
 */
#include "SimulatedDriver.h"

#include "AsciiCase.h"
#include "DriverKit.h"
#include "NvmeQueryAnswers.h"
#include "PhysicalDrive.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace platform::sim {
namespace {

constexpr std::string_view kSmartVsdPath = "\\\\.\\SMARTVSD";

// The ATA error register of a drive that aborted a command.
constexpr BYTE ATA_ERROR_ABORTED = 0x04;

// An NT control code names the access its handle needs in bits 14 and 15.
DWORD RequiredAccess(DWORD ioControlCode)
{
    // Example: with bits 14 and 15 both set, bits is 3, so the handle must have been opened with
    // GENERIC_READ | GENERIC_WRITE. A value of 0 asks for no access, and every open handle passes.
    const DWORD bits = (ioControlCode >> 14) & 3;
    return ((bits & 1) != 0 ? GENERIC_READ : 0) | ((bits & 2) != 0 ? GENERIC_WRITE : 0);
}

bool IsSmartCommand(const IDEREGS& regs, BYTE subCommand)
{
    return regs.bCommandReg == SMART_CMD && regs.bFeaturesReg == subCommand &&
           regs.bCylLowReg == SMART_CYL_LOW && regs.bCylHighReg == SMART_CYL_HI;
}

BYTE DeviceMap(const DriveSet& drives)
{
    // Bit i marks a present drive at position i and bit i + 4 an ATAPI one. For example, a present
    // drive at position 0 and an ATAPI one at position 2 give 0x01 | 0x40 = 0x41.
    unsigned map = 0;
    for (unsigned i = 0; i < kPositionCount; ++i) {
        if (drives.positions[i].present)
            map |= 1u << i;
        if (drives.positions[i].atapi)
            map |= 1u << (i + 4);
    }
    return static_cast<BYTE>(map);
}

// A refused command leaves the drive's abort in the status block, as real drivers do.
BOOL Abort(void* out, DWORD outSize)
{
    // The status is written only when the buffer can hold the header. The call reports failure
    // either way, and bytesReturned stays 0.
    if (out != nullptr && outSize >= SENDCMDOUT_HEADER_LENGTH) {
        DRIVERSTATUS status{};
        status.bDriverError = SMART_IDE_ERROR;
        status.bIDEError = ATA_ERROR_ABORTED;
        std::memcpy(static_cast<BYTE*>(out) + offsetof(SENDCMDOUTPARAMS, DriverStatus), &status,
                    sizeof status);
    }
    return FALSE;
}

BOOL Answer(void* out, DWORD outSize, const Sector* sector, DWORD& bytesReturned)
{
    // A sector answer is the header followed by kSectorSize bytes, and a bare acknowledgment is
    // the header alone. A buffer that is too small fails before anything is written.
    const DWORD length = sector != nullptr ? SENDCMDOUT_DATA_LENGTH : SENDCMDOUT_HEADER_LENGTH;
    if (outSize < length)
        return FALSE;
    auto* bytes = static_cast<BYTE*>(out);
    // Clears any driver status left in the buffer. The leading DWORD then carries the data size,
    // which is kSectorSize or 0.
    std::memset(bytes, 0, SENDCMDOUT_HEADER_LENGTH);
    const DWORD dataSize = sector != nullptr ? static_cast<DWORD>(kSectorSize) : 0;
    std::memcpy(bytes, &dataSize, sizeof dataSize);
    if (sector != nullptr)
        std::memcpy(bytes + SENDCMDOUT_HEADER_LENGTH, sector->data(), kSectorSize);
    bytesReturned = length;
    return TRUE;
}

} // namespace

SimulatedDriver::SimulatedDriver(DriveSet drives, Log log) : drives_(std::move(drives)), log_(log)
{
}

BOOL SimulatedDriver::GetVersionExA(OSVERSIONINFOA& info)
{
    // The counter goes up before the size check, so a call refused for a wrong dwOSVersionInfoSize
    // still counts as a query.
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
    // A position opens if a drive is present or it holds an NVMe disk. An empty position behaves
    // as no device at all.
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
    // An open succeeds only for a known path, the disposition its family uses, and a position
    // whose cannotOpen switch is off. Otherwise INVALID_HANDLE_VALUE goes back.
    if (position != -2 && creationDisposition == expectedDisposition &&
        !DeviceSwitchSet(position, &SimulatedPosition::cannotOpen)) {
        // Handles are successive values four apart, starting at nextHandle_ and never reused, so
        // each stays unique in open_ and CloseHandle removes at most one entry.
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
    bytesReturned = 0;
    BOOL result = FALSE;
    const OpenDevice* open = FindOpen(device);
    const DWORD required = RequiredAccess(ioControlCode);
    // The 9x family has no access check. On NT, the handle's desiredAccess must include every
    // access bit the control code asks for.
    if (open != nullptr && (!IsNt() || (open->access & required) == required)) {
        // SMART_GET_VERSION and the storage query depend on which device the handle opened. Every
        // other code goes to the ATA command path, which takes its drive from the request itself.
        if (ioControlCode == SMART_GET_VERSION)
            result = AnswerVersion(*open, outBuffer, outBufferSize, bytesReturned);
        else if (ioControlCode == IOCTL_STORAGE_QUERY_PROPERTY)
            result = AnswerNvmeQuery(*open, inBuffer, inBufferSize, outBuffer, outBufferSize,
                                     bytesReturned);
        else
            result = AnswerCommand(ioControlCode, inBuffer, inBufferSize, outBuffer, outBufferSize,
                                   bytesReturned);
    }
    if (log_ == Log::Keep) {
        DriverRequest& request = requests_.emplace_back();
        request.call = DriverRequest::Call::DeviceIoControl;
        request.handle = device;
        request.result = result;
        request.controlCode = ioControlCode;
        request.inputLength = inBufferSize;
        request.outputLength = outBufferSize;
        // The input bytes are copied, so the log stays valid after the caller's buffer is gone.
        // The recorded lengths are the caller's, not what was used.
        if (inBuffer != nullptr) {
            const auto* bytes = static_cast<const std::uint8_t*>(inBuffer);
            request.input.assign(bytes, bytes + inBufferSize);
        }
    }
    return result;
}

BOOL SimulatedDriver::AnswerVersion(const OpenDevice& device, void* out, DWORD outSize,
                                    DWORD& bytesReturned) const
{
    // Fails without writing when the buffer is too small or the version-query switch is set at the
    // handle's position (at any position, for SMARTVSD).
    if (out == nullptr || outSize < sizeof(GETVERSIONINPARAMS) ||
        DeviceSwitchSet(device.position, &SimulatedPosition::versionQueryFails))
        return FALSE;
    GETVERSIONINPARAMS version{};
    version.bVersion = 1;
    version.bRevision = 1;
    version.bIDEDeviceMap = DeviceMap(drives_);
    // The driver of an NVMe disk takes no S.M.A.R.T. commands.
    const bool nvme =
        device.position >= 0 && drives_.positions[static_cast<std::size_t>(device.position)].nvme;
    version.fCapabilities = nvme ? 0 : CAP_ATA_ID_CMD | CAP_ATAPI_ID_CMD | CAP_SMART_CMD;
    std::memcpy(out, &version, sizeof version);
    bytesReturned = sizeof version;
    return TRUE;
}

BOOL SimulatedDriver::AnswerCommand(DWORD ioControlCode, const void* in, DWORD inSize, void* out,
                                    DWORD outSize, DWORD& bytesReturned) const
{
    if (in == nullptr || inSize < SENDCMDIN_LENGTH || out == nullptr)
        return FALSE;
    SENDCMDINPARAMS command{};
    std::memcpy(&command, in, SENDCMDIN_LENGTH);
    // The drive number in the request picks the drive, not the handle's position, so any open
    // handle can address any position.
    if (command.bDriveNumber >= kPositionCount)
        return FALSE;
    const SimulatedPosition& drive = drives_.positions[command.bDriveNumber];
    if (!drive.present)
        return FALSE; // nothing on the cable answers
    const IDEREGS& regs = command.irDriveRegs;

    if (ioControlCode == SMART_SEND_DRIVE_COMMAND) {
        // ENABLE SMART is the only drive command accepted. Anything else, or an enable the drive
        // refuses, aborts and leaves the ATA abort in the status block.
        if (!IsSmartCommand(regs, ENABLE_SMART) || drive.enableRefused)
            return Abort(out, outSize);
        return Answer(out, outSize, nullptr, bytesReturned);
    }
    // A data read needs the caller to declare room for a whole sector. Otherwise it fails without
    // an abort status.
    if (ioControlCode != SMART_RCV_DRIVE_DATA || command.cBufferSize < kSectorSize)
        return FALSE;

    const Sector* sector = nullptr;
    // IDENTIFY is matched on the command register alone, while the two S.M.A.R.T. reads need the
    // full signature. A refused or unrecognized read aborts.
    if (regs.bCommandReg == ID_CMD && !drive.identifyRefused)
        sector = &drive.identify;
    else if (IsSmartCommand(regs, READ_ATTRIBUTES) && !drive.valuesRefused)
        sector = &drive.values;
    else if (IsSmartCommand(regs, READ_THRESHOLDS) && !drive.thresholdsRefused)
        sector = &drive.thresholds;
    if (sector == nullptr)
        return Abort(out, outSize);
    return Answer(out, outSize, sector, bytesReturned);
}

// The storage driver's protocol-specific query for an NVMe drive on its own device: Identify
// Controller and the health log, answered where the query asks, after the descriptor.
BOOL SimulatedDriver::AnswerNvmeQuery(const OpenDevice& device, const void* in, DWORD inSize,
                                      void* out, DWORD outSize, DWORD& bytesReturned) const
{
    if (device.position < 0)
        return FALSE; // SMARTVSD has no storage queries
    const SimulatedPosition& drive = drives_.positions[static_cast<std::size_t>(device.position)];
    const auto asked = ReadNvmeQuery(in, inSize);
    if (!drive.nvme || !asked)
        return FALSE;
    std::span<const BYTE> data;
    // A refused query, or any other query, leaves data empty, and the empty span is passed on to
    // the shared answer as it is.
    if (asked->query == nvme::NvmeQuery::IdentifyController && !drive.nvmeIdentifyRefused)
        data = drive.nvmeIdentify;
    else if (asked->query == nvme::NvmeQuery::HealthLog && !drive.healthLogRefused)
        data = drive.healthLog;
    return ::AnswerNvmeQuery(*asked, data, out, outSize, bytesReturned);
}

BOOL SimulatedDriver::CloseHandle(HANDLE handle)
{
    // erase_if returns how many entries it removed. Handles are unique, so this is 0 or 1, and
    // only a known handle counts as closed.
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
