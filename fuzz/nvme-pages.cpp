// An NVMe drive's two answers, Identify Controller data and the SMART / Health Information log,
// through the decoders and the rows the window shows. The input is the identify page, then the
// log page; what is missing of either reads as zeros, as a short transfer leaves it.

#include "FuzzSupport.h"
#include "NvmeDecoding.h"
#include "NvmeRows.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto identify = TakeRecord<NvmeIdentifyData>(data, size);
    const auto log = TakeRecord<NvmeHealthLog>(data, size);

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
