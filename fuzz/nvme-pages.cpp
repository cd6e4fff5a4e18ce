// An NVMe drive's two answers, Identify Controller data and the SMART / Health Information log,
// through the decoders and the rows the window shows. The input is the identify page, then the
// log page; what is missing of either reads as zeros, as a short transfer leaves it.

#include "FuzzSupport.h"
#include "NvmeDecoding.h"
#include "NvmeRows.h"

#include <algorithm>
#include <array>

namespace {

template <std::size_t Size>
std::array<BYTE, Size> Page(const std::uint8_t*& data, std::size_t& size)
{
    std::array<BYTE, Size> page{};
    const std::size_t taken = std::min(size, Size);
    std::copy_n(data, taken, page.begin());
    data += taken;
    size -= taken;
    return page;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto identify = Page<sizeof(NVME_IDENTIFY_CONTROLLER_DATA)>(data, size);
    const auto log = Page<sizeof(NVME_HEALTH_INFO_LOG)>(data, size);

    DriveReport report;
    DecodeNvmeIdentify(identify, report);
    const NvmeHealth health = DecodeNvmeHealthLog(log);
    const std::string firstLine = FormatNvmeRowLine(NvmeHealthRows(health).front());
    for (const NvmeRow& row : NvmeHealthRows(health)) {
        Require(IsNvmeRowName(row.Name), "every row is known by its name");
        Require(FormatNvmeRowLine(row).size() == firstLine.size(),
                "every row fits the table's columns, whatever the figures");
    }
    return 0;
}
