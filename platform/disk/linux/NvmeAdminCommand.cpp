/*
 * Turns a request-table row into the kernel's NVMe admin pass-through command, and carries a
 * controller's completion status as text or as two bytes. BuildAdminCommand looks at nothing but
 * the row and the buffer it is given, so the helper sends only commands the table lists. Encode
 * and Parse are inverses: a status encoded and then parsed comes back unchanged.
 */
#include "NvmeAdminCommand.h"

#include "HelperProtocol.h"

#include <cstdio>

namespace platform::nvme {
namespace {

constexpr std::uint8_t kGetLogPage = 0x02;
constexpr std::uint8_t kIdentify = 0x06;

} // namespace

nvme_admin_cmd BuildAdminCommand(disk::DiskRequest request, std::span<std::uint8_t> data)
{
    const disk::RequestRow& row = disk::RowOf(request);
    const disk::NvmeQuery& query = row.nvme;
    nvme_admin_cmd command{};
    // The drive's full command time bounds every admin command, so a hung controller still returns
    // control to the helper.
    command.timeout_ms = static_cast<std::uint32_t>(ata::kDriveCommandTimeout.count());
    if (disk::IsProtocolCommand(request)) { // passed through as the table has it, no data
        command.opcode = row.admin.opcode;
        command.nsid = row.admin.namespaceId;
        command.cdw10 = row.admin.dword10;
        return command;
    }
    // The kernel moves the data through this address, so `data` must stay alive until the ioctl
    // returns.
    command.addr = reinterpret_cast<std::uintptr_t>(data.data());
    command.data_len = static_cast<std::uint32_t>(data.size());
    if (query.dataType == NVMeDataTypeIdentify) {
        command.opcode = kIdentify;
        command.cdw10 = query.requestValue;
    } else {
        command.opcode = kGetLogPage;
        command.nsid = NVME_ALL_NAMESPACES;
        // The log identifier, and in bits 16 to 31 the number of dwords to read, less one.
        const auto dwords = static_cast<std::uint32_t>(data.size() / 4);
        // Example: a 512-byte log is 128 dwords, so bits 16 to 31 hold 127, above the log
        // identifier.
        command.cdw10 = query.requestValue | (dwords - 1) << 16;
    }
    return command;
}

std::string DescribeControllerStatus(std::uint16_t status)
{
    char text[48];
    std::snprintf(text, sizeof text, "status code type %u, status code 0x%02X",
                  static_cast<unsigned>(status >> 8 & 7), static_cast<unsigned>(status & 0xFF));
    return text;
}

std::vector<std::uint8_t> EncodeControllerStatus(std::uint16_t status)
{
    return {static_cast<std::uint8_t>(status), static_cast<std::uint8_t>(status >> 8)};
}

std::optional<std::uint16_t> ParseControllerStatus(std::span<const std::uint8_t> report)
{
    if (report.size() != 2)
        return std::nullopt;
    return static_cast<std::uint16_t>(report[0] | report[1] << 8);
}

} // namespace platform::nvme
