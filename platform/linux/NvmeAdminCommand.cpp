/*
 * Fills a kernel nvme_admin_cmd for one of the two queries, pointing it at the caller's buffer so
 * that buffer's length sets how much the drive transfers.
 */
#include "NvmeAdminCommand.h"

#include <cstdint>

namespace platform::nvme {
namespace {

constexpr std::uint8_t kGetLogPage = 0x02;
constexpr std::uint8_t kIdentify = 0x06;
// Selects the whole controller rather than one namespace.
constexpr std::uint32_t kAllNamespaces = 0xFFFFFFFF;

} // namespace

nvme_admin_cmd BuildAdminCommand(NvmeQuery query, std::span<std::uint8_t> data)
{
    nvme_admin_cmd command{};
    // The kernel takes the buffer's address as an integer.
    command.addr = reinterpret_cast<std::uintptr_t>(data.data());
    command.data_len = static_cast<std::uint32_t>(data.size());
    command.timeout_ms = static_cast<std::uint32_t>(ata::kDriveCommandTimeout.count());
    if (query == NvmeQuery::IdentifyController) {
        command.opcode = kIdentify;
        command.cdw10 = NVME_IDENTIFY_CNS_CONTROLLER;
    } else {
        command.opcode = kGetLogPage;
        command.nsid = kAllNamespaces;
        // The log identifier, and in bits 16 to 31 the number of dwords to read, less one.
        const auto dwords = static_cast<std::uint32_t>(data.size() / 4);
        // A 512-byte buffer is 128 dwords, so bits 16 to 31 hold 127; the shift binds before the
        // OR.
        command.cdw10 = NVME_LOG_PAGE_HEALTH_INFO | (dwords - 1) << 16;
    }
    return command;
}

} // namespace platform::nvme
