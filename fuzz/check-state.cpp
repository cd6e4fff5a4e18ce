// quillaro-check's own state file as its next run reads it: cut into bounded lines, then read
// as a state, or refused as damaged. A state it takes, written back, is taken again; one of
// printable texts, as the check writes them, reads back as itself.

#include "BoundedLines.h"
#include "CheckState.h"
#include "DriverKit.h"
#include "FuzzSupport.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

std::vector<std::string> LinesOf(std::string_view bytes)
{
    platform::BoundedLines lines(kCheckStateLimits);
    lines.Feed(bytes);
    return std::move(lines).Finish();
}

// Whether every text of the state is printable ASCII, as the check writes its drives' texts.
bool Printable(const CheckState& state)
{
    const auto printable = [](const std::string& text) {
        return std::ranges::all_of(text, [](char c) { return c >= 0x20 && c < 0x7F; });
    };
    return std::ranges::all_of(state, [&](const auto& entry) {
        return printable(entry.second.SerialNumber) &&
               std::ranges::all_of(entry.second.Lines, printable);
    });
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::optional<CheckState> state = ReadCheckState(LinesOf(AsText(data, size)));
    if (!state)
        return 0;
    for (const auto& [position, drive] : *state)
        Require(position < kPositionCount && drive.Lines.size() <= 255,
                "four positions of 255 rows");
    // A line's last CR is its CR LF's: a text read with CRs at its end loses one when written.
    const std::optional<CheckState> again = ReadCheckState(LinesOf(CheckStateText(*state)));
    Require(again.has_value(), "a state written is never refused at the next run");
    Require(!Printable(*state) || again == state, "a printable state reads back as itself");
    return 0;
}
