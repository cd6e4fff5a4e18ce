/*
 * Builds a driver call's input from a request-table row, and recognises a call's input as a row
 * again. CallFor picks the input by kind: an ATA command record, an NVMe property query padded to
 * the answer's length, or an NVMe protocol command. RequestOfCall hands the call to the matcher
 * for its row's family. That matcher rebuilds the input of each row of that family with the same
 * control code and compares it byte for byte.
 */
#include "DriverCallTranslation.h"

#include <algorithm>
#include <cstring>

namespace platform::disk {
namespace {

// The protocol-specific data begins at byte 8. Copying only those 8 bytes of the query leaves out
// its one-byte array and padding, which the data then overwrites.
constexpr DWORD kSpecificDataAt = offsetof(STORAGE_PROPERTY_QUERY, AdditionalParameters);

SENDCMDINPARAMS CommandRecord(const RequestRow& row, int driveNumber, BYTE driveHead)
{
    const AtaRegisters& r = row.registers;
    SENDCMDINPARAMS in{};
    in.cBufferSize = row.dataLength;
    // The LBA low, mid and high bytes fill IDEREGS' sector number and cylinder registers. The
    // reserved byte stays 0, since matching compares every byte.
    in.irDriveRegs = {r.features, r.sectorCount, r.lbaLow,  r.lbaMid,
                      r.lbaHigh,  driveHead,     r.command, 0};
    in.bDriveNumber = static_cast<BYTE>(driveNumber);
    return in;
}

// The property query and its protocol-specific data, asking for the data right after them.
std::vector<BYTE> NvmeQueryBuffer(const RequestRow& row)
{
    STORAGE_PROPERTY_QUERY property{};
    property.PropertyId = StorageAdapterProtocolSpecificProperty;
    property.QueryType = PropertyStandardQuery;
    STORAGE_PROTOCOL_SPECIFIC_DATA asked{};
    asked.ProtocolType = ProtocolTypeNvme;
    asked.DataType = row.nvme.dataType;
    asked.ProtocolDataRequestValue = row.nvme.requestValue;
    // The answer's data follows this 40-byte record, and the offset counts from the record's
    // start.
    asked.ProtocolDataOffset = sizeof asked;
    asked.ProtocolDataLength = row.dataLength;

    // The driver answers into this same buffer, so it takes the row's whole output length, zeroed
    // past the header.
    std::vector<BYTE> buffer(row.outputLength, 0);
    std::memcpy(buffer.data(), &property, kSpecificDataAt);
    std::memcpy(buffer.data() + kSpecificDataAt, &asked, sizeof asked);
    return buffer;
}

} // namespace

std::vector<BYTE> ProtocolCommandBuffer(DiskRequest request)
{
    const RequestRow& row = RowOf(request);
    STORAGE_PROTOCOL_COMMAND header{};
    header.Version = STORAGE_PROTOCOL_STRUCTURE_VERSION;
    header.Length = sizeof header;
    header.ProtocolType = ProtocolTypeNvme;
    header.Flags = STORAGE_PROTOCOL_COMMAND_FLAG_ADAPTER_REQUEST;
    header.CommandLength = STORAGE_PROTOCOL_COMMAND_LENGTH_NVME;
    header.TimeOutValue = kProtocolCommandTimeoutSeconds;
    header.CommandSpecific = STORAGE_PROTOCOL_SPECIFIC_NVME_ADMIN_COMMAND;

    std::vector<BYTE> buffer(NVME_PROTOCOL_COMMAND_LENGTH, 0);
    constexpr std::size_t commandAt = offsetof(STORAGE_PROTOCOL_COMMAND, Command);
    // Only the 80 header bytes are copied, so the struct's Command[1] and padding never cover the
    // 64-byte submission entry.
    std::memcpy(buffer.data(), &header, commandAt);
    buffer[commandAt] = row.admin.opcode;
    std::memcpy(buffer.data() + commandAt + NVME_COMMAND_NSID_OFFSET, &row.admin.namespaceId,
                sizeof row.admin.namespaceId);
    std::memcpy(buffer.data() + commandAt + NVME_COMMAND_CDW10_OFFSET, &row.admin.dword10,
                sizeof row.admin.dword10);
    return buffer;
}

namespace {

// What the call for an NVMe row carries in: its query header, or its whole protocol command.
std::vector<BYTE> NvmeCallInput(const RequestRow& row)
{
    if (IsProtocolCommand(row.request))
        return ProtocolCommandBuffer(row.request);
    std::vector<BYTE> query = NvmeQueryBuffer(row);
    // Only the 48-byte query header is compared; the bytes after it are room for the answer.
    query.resize(NVME_QUERY_HEADER_LENGTH);
    return query;
}

std::optional<CalledRequest> AtaRequestOfCall(DWORD controlCode, const void* in, DWORD inSize)
{
    if (in == nullptr || inSize < SENDCMDIN_LENGTH)
        return std::nullopt;
    SENDCMDINPARAMS given{};
    std::memcpy(&given, in, SENDCMDIN_LENGTH);
    if (given.bDriveNumber >= kPositionCount)
        return std::nullopt;
    for (const RequestRow& row : RequestTable()) {
        if (row.family != Family::Ata || row.controlCode != controlCode)
            continue;
        // Built with the caller's own drive number and Drive/Head byte, so any value of these
        // matches.
        SENDCMDINPARAMS expected =
            CommandRecord(row, given.bDriveNumber, given.irDriveRegs.bDriveHeadReg);
        if (given.cBufferSize < expected.cBufferSize)
            continue; // no room for the data
        // Taking the caller's larger size lets the byte compare pass; a smaller size is rejected
        // just above.
        expected.cBufferSize = given.cBufferSize;
        if (std::memcmp(&expected, &given, SENDCMDIN_LENGTH) == 0)
            return CalledRequest{row.request, given.bDriveNumber};
    }
    return std::nullopt;
}

std::optional<CalledRequest> NvmeRequestOfCall(DWORD controlCode, const void* in, DWORD inSize)
{
    if (in == nullptr)
        return std::nullopt;
    const auto* given = static_cast<const BYTE*>(in);
    for (const RequestRow& row : RequestTable()) {
        if (row.family != Family::Nvme || row.controlCode != controlCode)
            continue;
        const std::vector<BYTE> expected = NvmeCallInput(row);
        // Requires inSize to cover every expected byte before comparing.
        if (inSize >= expected.size() && std::equal(expected.begin(), expected.end(), given))
            return CalledRequest{row.request, 0};
    }
    return std::nullopt;
}

} // namespace

DriverCall CallFor(DiskRequest request, int driveNumber, BYTE driveHead)
{
    const RequestRow& row = RowOf(request);
    DriverCall call{row.controlCode, {}, row.outputLength};
    if (IsProtocolCommand(request)) {
        call.input = ProtocolCommandBuffer(request);
    } else if (row.family == Family::Nvme) {
        call.input = NvmeQueryBuffer(row);
    } else if (row.family == Family::Ata) {
        const SENDCMDINPARAMS in = CommandRecord(row, driveNumber, driveHead);
        call.input.resize(SENDCMDIN_LENGTH);
        std::memcpy(call.input.data(), &in, SENDCMDIN_LENGTH);
    }
    return call;
}

std::optional<CalledRequest> RequestOfCall(DWORD controlCode, const void* in, DWORD inSize)
{
    // The first row carrying the control code decides the family. A Driver row answers without
    // looking at the input.
    for (const RequestRow& row : RequestTable()) {
        if (row.controlCode != controlCode)
            continue;
        switch (row.family) {
        case Family::Driver:
            return CalledRequest{row.request, 0};
        case Family::Nvme:
            return NvmeRequestOfCall(controlCode, in, inSize);
        case Family::Ata:
            return AtaRequestOfCall(controlCode, in, inSize);
        }
    }
    return std::nullopt;
}

} // namespace platform::disk
