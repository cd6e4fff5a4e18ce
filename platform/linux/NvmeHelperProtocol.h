#pragma once
// The fixed binary messages between the program and quillaro-nvme-helper, over the same kind
// of socket as the ATA helper's and with the same statuses.
//
// Request: 2 bytes, the position (0 to 3) and the query asked for: 1 the controller's identify
// data (Identify, CNS 1, 4096 bytes), 2 the SMART / Health Information log (Get Log Page,
// LID 2, 512 bytes). The helper builds either command itself; nothing else is ever accepted.
// Reply: 1 status byte; after Done, the page; after CommandFailed, the status field the
// controller completed the command with (16-bit, little-endian).

#include "HelperProtocol.h"
#include "NvmeQueryAnswers.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace platform::nvme {

using ata::HelperStatus;

// As a failed read names the command: "IDENTIFY CONTROLLER", "GET LOG PAGE (SMART / HEALTH)".
std::string_view CommandName(NvmeQuery query);

// The status a controller completed a command with, as the kernel passes it on (status code in
// bits 0 to 7, its type in bits 8 to 10): "status code type 0, status code 0x02".
std::string DescribeControllerStatus(std::uint16_t status);

constexpr std::size_t kLongestNvmeReply = 1 + sizeof(NVME_IDENTIFY_CONTROLLER_DATA);

struct NvmeHelperRequest {
    int position = 0;
    NvmeQuery query = NvmeQuery::IdentifyController;
};

std::array<std::uint8_t, ata::kRequestLength> EncodeNvmeRequest(const NvmeHelperRequest& request);

// Anything but a well-formed request for an existing position and one of the two queries is
// nothing.
std::optional<NvmeHelperRequest> ParseNvmeRequest(std::span<const std::uint8_t> message);

// After Done, `page` holds exactly the page's length; after CommandFailed, the controller's
// status; otherwise the status byte alone.
std::vector<std::uint8_t> EncodeNvmeReply(HelperStatus status, std::span<const std::uint8_t> page,
                                          std::uint16_t controllerStatus);

struct NvmeHelperReply {
    HelperStatus status = HelperStatus::Refused;
    std::vector<std::uint8_t> page;     // the page when status is Done
    std::uint16_t controllerStatus = 0; // when status is CommandFailed
};

// A reply as received; nothing when it is malformed or does not fit the query asked for.
std::optional<NvmeHelperReply> ParseNvmeReply(std::span<const std::uint8_t> message,
                                              NvmeQuery query);

// Reads what one query asks of the machine's NVMe drives; the helper's privileged part. `data`
// holds as many bytes as the query reads; on CommandFailed `controllerStatus` holds the
// controller's status.
class NvmeDevices {
public:
    virtual ~NvmeDevices() = default;
    virtual HelperStatus Read(int position, NvmeQuery query, std::span<std::uint8_t> data,
                              std::uint16_t& controllerStatus) = 0;
};

// Validates one message and answers it, reaching the devices only for a valid request.
std::vector<std::uint8_t> AnswerNvmeMessage(std::span<const std::uint8_t> message,
                                            NvmeDevices& devices);

} // namespace platform::nvme
