#pragma once
// The two admin commands quillaro-nvme-helper sends, as the kernel's NVMe pass-through takes
// them: built here from the query asked for alone, so no caller ever names an opcode.

#include "NvmeHelperProtocol.h"

#include <linux/nvme_ioctl.h>
#include <span>

namespace platform::nvme {

// Identify (opcode 06h) with CNS 1 for the controller, or Get Log Page (02h) for log 2 of the
// whole controller (namespace FFFFFFFFh), reading `data`, which must hold as many bytes as the
// query reads.
nvme_admin_cmd BuildAdminCommand(NvmeQuery query, std::span<std::uint8_t> data);

} // namespace platform::nvme
