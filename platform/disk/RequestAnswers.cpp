/*
 * Implements the DeviceIoControl that every request-answering back end shares, plus the helpers
 * that lay out a driver's output buffer. DeviceIoControl translates the call into a request and
 * checks the caller's buffer against the request row's output length. It then hands Answer a span
 * cut to exactly that length. The Write helpers zero or overwrite that span and return the byte
 * count the back end reports as bytesReturned.
 */
#include "RequestAnswers.h"

#include <algorithm>
#include <cstring>

namespace platform::disk {

BOOL RequestAnsweringBackend::DeviceIoControl(HANDLE device, DWORD ioControlCode,
                                              const void* inBuffer, DWORD inBufferSize,
                                              void* outBuffer, DWORD outBufferSize,
                                              DWORD& bytesReturned)
{
    // Both are cleared first, so a call that fails early reports zero bytes and no error left over
    // from the previous call.
    bytesReturned = 0;
    lastError_ = ERROR_SUCCESS;
    const auto call = RequestOfCall(ioControlCode, inBuffer, inBufferSize);
    if (!call)
        return AnswerOtherCall(device, ioControlCode, outBuffer, outBufferSize);
    // The span given to Answer has the row's output length, not outBufferSize, so bytes past it in
    // a larger buffer are left as they were; a null or shorter buffer fails before any back end
    // runs.
    const DWORD outputLength = RowOf(call->request).outputLength;
    if (outBuffer == nullptr || outBufferSize < outputLength)
        return Fail(ERROR_INSUFFICIENT_BUFFER);
    return Answer(device, *call, std::span(static_cast<BYTE*>(outBuffer), outputLength),
                  bytesReturned);
}

BOOL RequestAnsweringBackend::AnswerOtherCall(HANDLE, DWORD, void*, DWORD)
{
    return Fail(ERROR_INVALID_FUNCTION);
}

DWORD WriteAnswer(DiskRequest request, std::span<const BYTE> data, std::span<BYTE> output)
{
    const RequestRow& row = RowOf(request);
    // Zeroing first leaves every field the answer does not set at zero, including any tail between
    // the data and the row's output length.
    std::fill(output.begin(), output.end(), BYTE{0});
    // A protocol command echoes the buffer built for the request with only ReturnStatus
    // overwritten; `data` is not used, and the returned count is that buffer's size.
    if (IsProtocolCommand(request)) {
        std::vector<BYTE> answer = ProtocolCommandBuffer(request);
        const DWORD success = STORAGE_PROTOCOL_STATUS_SUCCESS;
        std::memcpy(answer.data() + offsetof(STORAGE_PROTOCOL_COMMAND, ReturnStatus), &success,
                    sizeof success);
        std::copy(answer.begin(), answer.end(), output.begin());
        return static_cast<DWORD>(answer.size());
    }
    const std::size_t headerLength =
        row.family == Family::Nvme ? NVME_QUERY_HEADER_LENGTH : SENDCMDOUT_HEADER_LENGTH;
    if (row.family == Family::Nvme) {
        STORAGE_PROTOCOL_DATA_DESCRIPTOR answer{};
        answer.Version = sizeof answer;
        answer.Size = sizeof answer;
        answer.ProtocolSpecificData.ProtocolType = ProtocolTypeNvme;
        answer.ProtocolSpecificData.DataType = row.nvme.dataType;
        answer.ProtocolSpecificData.ProtocolDataRequestValue = row.nvme.requestValue;
        answer.ProtocolSpecificData.ProtocolDataOffset = sizeof answer.ProtocolSpecificData;
        answer.ProtocolSpecificData.ProtocolDataLength = static_cast<DWORD>(data.size());
        std::memcpy(output.data(), &answer, sizeof answer);
    } else {
        // Only the leading size field is written; the rest of the ATA header stays zero from the
        // fill.
        const auto dataSize = static_cast<DWORD>(data.size()); // cBufferSize
        std::memcpy(output.data(), &dataSize, sizeof dataSize);
    }
    // Precondition: output holds at least headerLength plus data.size() bytes.
    std::copy(data.begin(), data.end(), output.begin() + static_cast<std::ptrdiff_t>(headerLength));
    return static_cast<DWORD>(headerLength + data.size());
}

DWORD WriteSpinStateAnswer(bool spunUp, std::span<BYTE> output)
{
    IDEREGS registers{0, 0, 0, 0, 0, DRIVE_HEAD_MASTER, ATA_STATUS_READY, 0};
    registers.bSectorCountReg = spunUp ? ATA_POWER_ACTIVE : ATA_POWER_STANDBY;
    return WriteAnswer(DiskRequest::PowerMode,
                       std::span(reinterpret_cast<const BYTE*>(&registers), sizeof registers),
                       output);
}

DWORD WriteVersion(BYTE deviceMap, bool smartCommands, std::span<BYTE> output)
{
    GETVERSIONINPARAMS version{};
    version.bVersion = 1;
    version.bRevision = 1;
    version.bIDEDeviceMap = deviceMap;
    // With no SMART commands every capability bit is clear, the ATA identify bits included.
    version.fCapabilities = smartCommands ? CAP_ATA_ID_CMD | CAP_ATAPI_ID_CMD | CAP_SMART_CMD : 0;
    std::memcpy(output.data(), &version, sizeof version);
    // Only sizeof GETVERSIONINPARAMS bytes are written; the rest of output is not zeroed here.
    return sizeof version;
}

} // namespace platform::disk
