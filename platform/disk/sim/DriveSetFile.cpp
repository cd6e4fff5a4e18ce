// The drive-set text format: `platform = nt|9x`, then one [Position Name] section per
// position holding switches (a bare word) and settings (`key = value`).

#include "AsciiCase.h"
#include "DriveSet.h"
#include "InputFile.h"
#include "PositionNames.h"

#include <algorithm>
#include <cctype>
#include <optional>
#include <span>
#include <sstream>
#include <string>
#include <string_view>

namespace platform::sim {
namespace {

// Files larger than 1 << 20 = 1048576 bytes are refused by LoadDriveSet.
constexpr std::size_t kMaxDriveSetSize = 1 << 20;

std::string_view Trim(std::string_view text)
{
    // The cast to unsigned char keeps std::isspace defined for bytes above 0x7F.
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    while (!text.empty() && isSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && isSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// Quotes text from the file for a message, keeping it short and printable.
// "Primary Master, Primary Slave, Secondary Master or Secondary Slave".
std::string PositionNameList()
{
    std::string list;
    for (std::size_t i = 0; i < kPositionNames.size(); ++i) {
        // Names are joined with ', ' and ' or ' goes before the last, so four names read "A, B, C
        // or D".
        if (i > 0)
            list += i + 1 < kPositionNames.size() ? ", " : " or ";
        list += kPositionNames[i];
    }
    return list;
}

std::string Quoted(std::string_view text)
{
    // At most 40 characters are shown, each unprintable one as '?', with '...' after a cut: a key
    // of 50 characters shows its first 40 and then '...'.
    constexpr std::size_t kLongest = 40;
    std::string shown;
    for (char c : text.substr(0, kLongest))
        shown += (c >= 0x20 && c < 0x7F) ? c : '?';
    if (text.size() > kLongest)
        shown += "...";
    return "'" + shown + "'";
}

// `c` is a hex digit; the caller has checked.
int HexDigit(char c)
{
    // Letters go through AsciiLower, so 'b' and 'B' both give 11.
    if (c >= '0' && c <= '9')
        return c - '0';
    return AsciiLower(c) - 'a' + 10;
}

bool IsHexLine(std::string_view line)
{
    // Empty text is not hex. Any mix of hex digits and whitespace counts, so "00 1f  a0" is a
    // continuation line; an odd number of digits is caught later, token by token.
    return !line.empty() && std::all_of(line.begin(), line.end(), [](char c) {
        return std::isxdigit(static_cast<unsigned char>(c)) != 0 ||
               std::isspace(static_cast<unsigned char>(c)) != 0;
    });
}

using Switch = bool SimulatedPosition::*;
// A switch can only set its flag to true, so a switch that is left out stays false. The array's
// size must equal the number of entries.
constexpr std::array<std::pair<std::string_view, Switch>, 19> kSwitches = {{
    {"present", &SimulatedPosition::present},
    {"atapi", &SimulatedPosition::atapi},
    {"nvme", &SimulatedPosition::nvme},
    {"cannot-open", &SimulatedPosition::cannotOpen},
    {"version-query-fails", &SimulatedPosition::versionQueryFails},
    {"enable-refused", &SimulatedPosition::enableRefused},
    {"identify-refused", &SimulatedPosition::identifyRefused},
    {"values-refused", &SimulatedPosition::valuesRefused},
    {"thresholds-refused", &SimulatedPosition::thresholdsRefused},
    {"nvme-identify-refused", &SimulatedPosition::nvmeIdentifyRefused},
    {"health-log-refused", &SimulatedPosition::healthLogRefused},
    {"smart-failing", &SimulatedPosition::smartFailing},
    {"smart-status-refused", &SimulatedPosition::smartStatusRefused},
    {"standby", &SimulatedPosition::standby},
    {"idle", &SimulatedPosition::idle},
    {"power-mode-refused", &SimulatedPosition::powerModeRefused},
    {"self-test-log-refused", &SimulatedPosition::selfTestLogRefused},
    {"nvme-self-test-log-refused", &SimulatedPosition::nvmeSelfTestLogRefused},
    {"self-test-start-refused", &SimulatedPosition::selfTestStartRefused},
}};

// A block of bytes a drive answers with, as a span over its place in the position.
struct DataBlock {
    // Maps a position to the bytes of one of its fields, so both hex writes and file loads reach
    // every block through one function.
    std::span<std::uint8_t> (*of)(SimulatedPosition&);
    std::string_view what; // as messages name it
};

template <auto Member>
std::span<std::uint8_t> BytesOf(SimulatedPosition& position)
{
    // The member converts to a span over all of its storage, so the span's size is the block's
    // full size.
    return position.*Member;
}

// Block names are matched exactly; the "<name>-file" and "<name> @ n" keys are built from them.
const std::array<std::pair<std::string_view, DataBlock>, 7> kBlocks = {{
    {"identify", {BytesOf<&SimulatedPosition::identify>, "512-byte sector"}},
    {"values", {BytesOf<&SimulatedPosition::values>, "512-byte sector"}},
    {"thresholds", {BytesOf<&SimulatedPosition::thresholds>, "512-byte sector"}},
    {"nvme-identify", {BytesOf<&SimulatedPosition::nvmeIdentify>, "4096-byte identify data"}},
    {"health-log", {BytesOf<&SimulatedPosition::healthLog>, "512-byte health log"}},
    {"self-test-log", {BytesOf<&SimulatedPosition::selfTestLog>, "512-byte sector"}},
    {"nvme-self-test-log",
     {BytesOf<&SimulatedPosition::nvmeSelfTestLog>, "564-byte self-test log"}},
}};

// "values-file" names the block a file is read into.
constexpr std::string_view kFileSuffix = "-file";

template <typename Table>
auto Lookup(const Table& table, std::string_view key) -> std::optional<decltype(table[0].second)>
{
    // A linear, case-sensitive search in which the first match wins.
    for (const auto& [name, member] : table)
        if (name == key)
            return member;
    return std::nullopt;
}

// Bytes written into a block, from `offset` on: "values @ 2 = 09 32 00 62 62".
struct BlockWrite {
    DataBlock block;
    // The index of the first byte written; 0 for a whole-block write.
    std::size_t offset = 0;
    bool wholeBlock = false; // `values = ...` replaces the block, the rest reads as zero
    // The hex text so far, with continuation lines joined by spaces.
    std::string hex;
    // The setting's own line, so that a hex error points there rather than at a later continuation
    // line.
    int line = 0;
};

class DriveSetParser {
public:
    DriveSetParser(const std::string& name, const std::filesystem::path& folder)
        : name_(name), folder_(folder)
    {
    }

    DriveSet Parse(std::istream& text)
    {
        std::string raw;
        while (std::getline(text, raw)) {
            // Every line is counted, including blank lines and comment lines, so messages give the
            // line's real number.
            ++line_;
            std::string_view content = raw;
            // Everything from the first '#' onward is dropped, even inside a value.
            content = content.substr(0, content.find('#'));
            content = Trim(content);
            if (content.empty())
                continue;
            // While a write is pending, a line made only of hex characters is always taken as data
            // and never as a key.
            if (pending_ && IsHexLine(content)) {
                pending_->hex += ' ';
                pending_->hex += content;
                continue;
            }
            // The pending write must be applied before the next line, because a new heading moves
            // current_ and the bytes would land in the wrong position.
            FinishBlockWrite();
            ParseLine(content);
        }
        // Only bad() means a read error; reaching the end of input sets eof and fail, which is the
        // normal finish.
        if (text.bad())
            throw LoadError(name_ + ": could not be read");
        // A write on the file's last lines is applied here.
        FinishBlockWrite();
        return set_;
    }

private:
    [[noreturn]] void Fail(const std::string& message, int line = 0) const
    {
        // Messages read "<name>:<line>: <message>"; a line of 0 means the line being read.
        throw LoadError(name_ + ":" + std::to_string(line != 0 ? line : line_) + ": " + message);
    }

    void ParseLine(std::string_view content)
    {
        if (content.front() == '[') {
            StartPosition(content);
            return;
        }
        // With no '=', substr takes the whole line, so the line is the switch's name.
        const std::size_t equals = content.find('=');
        const std::string_view key = Trim(content.substr(0, equals));
        if (equals == std::string_view::npos)
            ApplySwitch(key);
        else
            ApplySetting(key, Trim(content.substr(equals + 1)));
    }

    void StartPosition(std::string_view content)
    {
        // A heading such as "[Primary Master" fails here.
        if (content.back() != ']')
            Fail("a position heading must end with ']', as in [" + std::string(PositionName(0)) +
                 "]");
        const std::string_view name = Trim(content.substr(1, content.size() - 2));
        const int position = PositionFromName(name);
        if (position < 0)
            Fail("unknown position " + Quoted(name) + "; use " + PositionNameList());
        // A position may appear under only one heading, so all of its settings sit in a single
        // section.
        if (seen_[static_cast<std::size_t>(position)])
            Fail("position [" + std::string(PositionName(position)) + "] appears twice");
        seen_[static_cast<std::size_t>(position)] = true;
        // current_ points into set_, which lives as long as the parser, so later lines write
        // straight into the result.
        current_ = &set_.positions[static_cast<std::size_t>(position)];
    }

    SimulatedPosition& CurrentPosition(std::string_view key) const
    {
        // Any setting before the first heading fails here; 'platform' does not pass through here.
        if (current_ == nullptr)
            Fail(Quoted(key) + " belongs under a position heading such as [" +
                 std::string(PositionName(0)) + "]");
        return *current_;
    }

    void ApplySwitch(std::string_view key)
    {
        const auto member = Lookup(kSwitches, key);
        if (!member) {
            // A known setting written without '=' gets a hint rather than "unknown setting".
            if (Lookup(kBlocks, key) || key == "blob" || key == "platform")
                Fail(Quoted(key) + " needs a value: " + std::string(key) + " = ...");
            Fail("unknown setting " + Quoted(key));
        }
        CurrentPosition(key).*(*member) = true;
    }

    void ApplySetting(std::string_view key, std::string_view value)
    {
        // A switch given a value, such as "standby = yes", is refused rather than read as true or
        // false.
        if (Lookup(kSwitches, key))
            Fail(Quoted(key) + " is a switch and takes no value; write it alone on its line");
        if (key == "platform")
            return SetPlatform(value);
        if (key == "blob")
            return LoadBlobInto(CurrentPosition(key), value);
        // A '-file' key that names no block falls through to StartBlockWrite, which reports it as
        // unknown.
        if (key.ends_with(kFileSuffix)) {
            if (const auto block = Lookup(kBlocks, key.substr(0, key.size() - kFileSuffix.size())))
                return LoadFileInto(*block, key, value);
        }
        StartBlockWrite(key, value);
    }

    void SetPlatform(std::string_view value)
    {
        // 'platform' can appear only before the first heading; if it appears several times there,
        // the last one wins.
        if (current_ != nullptr)
            Fail("'platform' belongs before the first position heading");
        if (EqualsIgnoringAsciiCase(value, "nt"))
            set_.platformId = VER_PLATFORM_WIN32_NT;
        else if (EqualsIgnoringAsciiCase(value, "9x"))
            set_.platformId = VER_PLATFORM_WIN32_WINDOWS;
        else
            Fail("platform must be nt or 9x, not " + Quoted(value));
    }

    void LoadBlobInto(SimulatedPosition& position, std::string_view value)
    {
        if (value.empty())
            Fail("'blob' needs the path of a blob file");
        // A relative value is resolved against the drive-set file's folder; by the rules of
        // std::filesystem, an absolute value replaces the folder.
        const std::filesystem::path blobPath = folder_ / std::filesystem::path(value);
        try {
            const SimulatedPosition loaded = PositionFromBlob(LoadBlob(blobPath));
            // The position holds the blob's drive: an NVMe drive has no device-map bits.
            position.nvme = loaded.nvme;
            if (loaded.nvme)
                position.present = position.atapi = false;
            // The data fields are replaced, while flags set earlier in the section stay, except
            // presence and atapi for an NVMe drive.
            position.identify = loaded.identify;
            position.values = loaded.values;
            position.thresholds = loaded.thresholds;
            position.nvmeIdentify = loaded.nvmeIdentify;
            position.healthLog = loaded.healthLog;
            // Refusals are OR-ed: a refusal switch written before the blob line survives, and a
            // section the blob lacks adds a refusal.
            position.valuesRefused = position.valuesRefused || loaded.valuesRefused;
            position.thresholdsRefused = position.thresholdsRefused || loaded.thresholdsRefused;
            position.healthLogRefused = position.healthLogRefused || loaded.healthLogRefused;
        } catch (const LoadError& error) {
            // A blob error is raised again with this file and line in front, so the message names
            // both files.
            Fail(error.what());
        }
    }

    // "health-log-file = PATH": the whole block from a file of exactly its size, such as the
    // binary output of a tool that read the drive.
    void LoadFileInto(const DataBlock& block, std::string_view key, std::string_view value)
    {
        // The heading check comes before the path check, so a file setting outside any section
        // reports that first.
        const std::span<std::uint8_t> bytes = block.of(CurrentPosition(key));
        if (value.empty())
            Fail(Quoted(key) + " needs the path of a file");
        const std::filesystem::path path = folder_ / std::filesystem::path(value);
        std::string content;
        try {
            // The limit is one byte over the block's size, so content longer than the block can be
            // told apart from an exact fit.
            content = ReadInputFile(path, bytes.size() + 1, "data file");
        } catch (const LoadError& error) {
            Fail(error.what());
        }
        // A 513-byte file for a 512-byte sector fails here, and a 511-byte file fails below.
        if (content.size() > bytes.size())
            Fail(path.string() + ": is longer than the " + std::string(block.what));
        if (content.size() < bytes.size())
            Fail(path.string() + ": holds " + std::to_string(content.size()) + " bytes, not the " +
                 std::string(block.what));
        std::copy(content.begin(), content.end(), bytes.begin());
    }

    // "values" or "values @ 2"; the hex may go on over the following lines.
    void StartBlockWrite(std::string_view key, std::string_view value)
    {
        BlockWrite write;
        // The '@' lies in the key, because the key is everything before '='.
        const std::size_t at = key.find('@');
        const std::string_view blockName = Trim(key.substr(0, at));
        const auto block = Lookup(kBlocks, blockName);
        if (!block)
            Fail("unknown setting " + Quoted(blockName));
        write.block = *block;
        write.wholeBlock = at == std::string_view::npos;
        // The size comes from the current position, which also requires a heading.
        const std::size_t size = block->of(CurrentPosition(blockName)).size();
        if (!write.wholeBlock)
            write.offset = ParseOffset(Trim(key.substr(at + 1)), size, block->what);
        write.hex = value;
        write.line = line_;
        // The write is only recorded here; its hex is decoded in FinishBlockWrite once the
        // continuation lines end.
        pending_ = write;
    }

    std::size_t ParseOffset(std::string_view text, std::size_t size, std::string_view what) const
    {
        // last is the largest valid offset as text, "511" for a 512-byte block; limiting the digit
        // count to its length keeps the sum below from overflowing.
        const std::string last = std::to_string(size - 1);
        std::size_t offset = 0;
        if (text.empty() || text.size() > last.size() ||
            !std::all_of(text.begin(), text.end(),
                         [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
            Fail("the byte offset after '@' must be a decimal number from 0 to " + last + ", not " +
                 Quoted(text));
        for (char c : text)
            offset = offset * 10 + static_cast<std::size_t>(c - '0');
        // The digit count can pass while the value does not: "600" for a 512-byte block has three
        // digits but fails here.
        if (offset >= size)
            Fail("byte offset " + std::to_string(offset) + " lies outside the " +
                 std::string(what));
        return offset;
    }

    void FinishBlockWrite()
    {
        if (!pending_)
            return;
        const BlockWrite write = *pending_;
        pending_.reset();
        // current_ is set here, because StartBlockWrite went through CurrentPosition and a heading
        // only ever moves it to another position.
        const std::span<std::uint8_t> bytes = write.block.of(*current_);
        // A whole-block write zeroes the block first, so "values = 01 02" leaves bytes 2 to 511 at
        // zero; a write with '@' keeps the bytes around it.
        if (write.wholeBlock)
            std::fill(bytes.begin(), bytes.end(), std::uint8_t{0});
        std::size_t at = write.offset;
        std::string_view rest = write.hex;
        while (!(rest = Trim(rest)).empty()) {
            // Tokens are split on whitespace, and each must be an even run of hex digits: "0102"
            // is two bytes and "102" fails.
            const std::string_view token = rest.substr(0, rest.find_first_of(" \t\r\v\f"));
            rest.remove_prefix(token.size());
            if (token.size() % 2 != 0 || !IsHexLine(token))
                Fail(Quoted(token) + " is not hex bytes (two hex digits per byte)", write.line);
            for (std::size_t i = 0; i < token.size(); i += 2) {
                // The first byte past the block fails: "values @ 511 = 01 02" writes 01 and then
                // fails.
                if (at >= bytes.size())
                    Fail("more bytes than fit in the " + std::string(write.block.what), write.line);
                // The high nibble comes first, so "a0" gives 0xA0 = 160.
                bytes[at++] =
                    static_cast<std::uint8_t>(HexDigit(token[i]) << 4 | HexDigit(token[i + 1]));
            }
        }
    }

    const std::string& name_;
    std::filesystem::path folder_;
    DriveSet set_;
    // The positions that have had a heading, so a second heading for the same position can be
    // refused.
    std::array<bool, kPositionCount> seen_{};
    // Null until the first heading.
    SimulatedPosition* current_ = nullptr;
    // At most one write waits here for continuation lines.
    std::optional<BlockWrite> pending_;
    int line_ = 0;
};

} // namespace

int PositionFromName(std::string_view name)
{
    // Matching ignores ASCII case, so any capitalisation of a listed name finds its position.
    for (std::size_t i = 0; i < kPositionNames.size(); ++i)
        if (EqualsIgnoringAsciiCase(name, kPositionNames[i]))
            return static_cast<int>(i);
    return -1;
}

SimulatedPosition PositionFromBlob(const Blob& blob)
{
    SimulatedPosition position;
    if (blob.nvme) {
        position.nvme = true;
        position.nvmeIdentify = blob.nvme->identify;
        // A missing health log becomes zeros marked as refused, so the simulated drive refuses the
        // query just as the captured drive did not give it.
        position.healthLog = blob.nvme->healthLog.value_or(NvmeHealthLog{});
        position.healthLogRefused = !blob.nvme->healthLog;
        return position;
    }
    // An ATA blob always becomes a present, non-ATAPI device.
    position.present = true;
    position.identify = blob.identify;
    position.values = blob.values.value_or(Sector{});
    position.thresholds = blob.thresholds.value_or(Sector{});
    position.valuesRefused = !blob.values;
    position.thresholdsRefused = !blob.thresholds;
    return position;
}

DriveSet ParseDriveSet(std::istream& text, const std::string& name,
                       const std::filesystem::path& folder)
{
    return DriveSetParser(name, folder).Parse(text);
}

DriveSet LoadDriveSet(const std::filesystem::path& path)
{
    const std::string name = path.string();
    // A huge file named by mistake must not be read without end.
    std::istringstream text(ReadInputFile(path, kMaxDriveSetSize + 1, "drive-set file"));
    // The read is allowed one byte past the limit, so content longer than the limit means the file
    // is over it.
    if (text.view().size() > kMaxDriveSetSize)
        throw LoadError(name + ": is too large for a drive-set file (over 1 MiB)");
    // Blob and data-file paths are resolved against the drive-set file's own folder.
    return ParseDriveSet(text, name, path.parent_path());
}

} // namespace platform::sim
