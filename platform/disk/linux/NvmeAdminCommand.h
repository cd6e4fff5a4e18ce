#pragma once
// The admin commands quillaro-nvme-helper sends, as the kernel's NVMe pass-through takes them:
// built here from the request table's row alone, so no caller ever names an opcode; and
// the status a controller completes one with, as the helper passes it on.

#include "DiskRequest.h"

#include <cstdint>
#include <linux/nvme_ioctl.h>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace platform::nvme {

// Identify (opcode 06h) with the query's CNS, or Get Log Page (02h) of the query's log for the
// whole controller (namespace FFFFFFFFh), reading `data`, which must hold as many bytes as the
// request reads; or the row's own admin command (Device Self-test, 14h), which reads nothing.
nvme_admin_cmd BuildAdminCommand(disk::DiskRequest request, std::span<std::uint8_t> data);

// The status a controller completed a command with, as the kernel passes it on (status code in
// bits 0 to 7, its type in bits 8 to 10): "status code type 0, status code 0x02".
std::string DescribeControllerStatus(std::uint16_t status);

// The status as the helper's failure report carries it: 16 bits, little-endian.
std::vector<std::uint8_t> EncodeControllerStatus(std::uint16_t status);
// Nothing for a report of any other length.
std::optional<std::uint16_t> ParseControllerStatus(std::span<const std::uint8_t> report);

} // namespace platform::nvme
