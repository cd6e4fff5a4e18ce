// The state file as the start-up and the periodic check read it: cut into bounded lines, the
// settings and saved values read from them, and the saved values compared with a drive's rows.

#include "BoundedLines.h"
#include "FuzzSupport.h"
#include "SavedState.h"
#include "ValueDrops.h"

#include <algorithm>
#include <array>
#include <string>
#include <vector>

namespace {

// The file as the file system hands it over, in pieces of `piece` bytes.
std::vector<std::string> LinesOf(std::string_view bytes, std::size_t piece)
{
    platform::BoundedLines lines(kStateFileLimits);
    while (!bytes.empty()) {
        const std::string_view next = bytes.substr(0, piece);
        bytes.remove_prefix(next.size());
        if (!lines.Feed(next))
            break;
    }
    return std::move(lines).Finish();
}

// A drive's rows as the window keeps them.
const std::vector<ShownRow> kRows = {
    {"READ ERROR RATE", 100, 6},
    {"SPIN UP TIME", 97, 0},
    {"POWER ON HOURS COUNT", 88, 0},
    {"TEMPERATURE", 36, 0},
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view bytes = AsText(data, size);
    const std::vector<std::string> lines = LinesOf(bytes, std::max<std::size_t>(bytes.size(), 1));
    for (const std::size_t piece : std::array<std::size_t, 3>{1, 2, 7})
        Require(LinesOf(bytes, piece) == lines, "the lines do not depend on how the file is read");

    const SavedState state = ReadSavedState(lines);
    const std::vector<std::string> dropped = CheckValueDrops(state.SavedLines, kRows);
    Require(dropped.size() <= state.SavedLines.size(), "each saved line drops at most once");
    DropWarningText(dropped);
    return 0;
}
