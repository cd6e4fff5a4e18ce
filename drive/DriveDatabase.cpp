/*
 * Matches a drive's model and firmware against database entries and collects the attribute
 * definitions their presets give. The constructor keeps the entries and folds DEFAULT's presets
 * into the starting definitions. Describe scans in order, skips entries that describe no drive or
 * whose literal prefix rules the model out, compiles an entry's expressions once on first need,
 * and applies the first full match's presets on top. BuiltinDescription builds the same kind of
 * result from the built-in attribute table instead.
 */
#include "DriveDatabase.h"

#include "ExtendedExpression.h"
#include "SmartctlAttributes.h"

namespace {

bool DescribesNoDrive(const DriveDatabaseEntry& entry)
{
    const std::string_view family = entry.ModelFamily;
    return family.starts_with('$') || family.starts_with("USB:") ||
           family.starts_with("VERSION") || family == "DEFAULT";
}

// The text every match of `pattern` starts with: its characters up to the first special one,
// less the last when a quantifier follows it; nothing when an alternative at the top level
// could start otherwise. A text without it cannot match, so the expression need not be compiled
// (compiling is most of what a lookup costs).
std::string_view LiteralPrefix(std::string_view pattern)
{
    if (pattern.starts_with('^'))
        pattern.remove_prefix(1);
    int depth = 0;
    bool inBracket = false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        const char c = pattern[i];
        // Brackets and escapes are stepped over, so a '|' inside [] or after a backslash does not
        // end the scan; only a '|' outside every group returns nothing.
        if (inBracket)
            inBracket = c != ']';
        else if (c == '[')
            inBracket = true;
        else if (c == '\\')
            ++i;
        else if (c == '(')
            ++depth;
        else if (c == ')')
            --depth;
        else if (c == '|' && depth == 0)
            return {};
    }
    const std::size_t special = pattern.find_first_of(".[]()*+?{}|^$\\");
    std::string_view prefix = pattern.substr(0, special);
    // Example: "ab*c" stops at '*', and since b is optional the prefix is "a". An empty prefix, as
    // for "(A|B)x", lets every model through to the full match.
    if (special != std::string_view::npos && !prefix.empty() &&
        std::string_view("*?{").find(pattern[special]) != std::string_view::npos)
        prefix.remove_suffix(1);
    return prefix;
}

RawFormat BuiltinFormat(const SmartctlAttribute& attribute)
{
    switch (attribute.Layout) {
    case RawValueLayout::Low16:
        // Identifier 3 alone gets Raw16OptAvg16 among the 16-bit layouts; Raw48 and any value not
        // listed fall through to Raw48.
        return attribute.Id == 3 ? RawFormat::Raw16OptAvg16 : RawFormat::Raw16OptRaw16;
    case RawValueLayout::Low24:
        return RawFormat::Raw24OptRaw8;
    case RawValueLayout::LowByte:
        return RawFormat::TempMinMax;
    case RawValueLayout::Raw48:
        break;
    }
    return RawFormat::Raw48;
}

} // namespace

// Each entry's two expressions, compiled the first time a lookup reaches the entry.
struct DriveDatabase::Patterns {
    struct Compiled {
        bool tried = false;
        std::unique_ptr<ExtendedExpression> model;
        std::unique_ptr<ExtendedExpression> firmware;
    };
    std::vector<Compiled> entries;
};

void ApplyPresets(std::string_view presets, std::uint8_t source, AttributeDefinitions& definitions)
{
    std::vector<std::string_view> words;
    // Splits on spaces, tabs and newlines; `end` is clamped to the text's size because
    // find_first_of returns npos after the last word.
    for (std::size_t at = 0; at < presets.size();) {
        const std::size_t start = presets.find_first_not_of(" \t\n", at);
        if (start == std::string_view::npos)
            break;
        const std::size_t end = std::min(presets.find_first_of(" \t\n", start), presets.size());
        words.push_back(presets.substr(start, end - start));
        at = end;
    }
    // Each "-v" consumes the word after it; a "-v" at the very end has no argument and is ignored.
    for (std::size_t i = 0; i + 1 < words.size(); ++i) {
        if (words[i] == "-v")
            ApplyAttributeOption(words[++i], source, definitions);
    }
}

DriveDatabase::DriveDatabase(std::vector<DriveDatabaseEntry> entries)
    : entries_(std::move(entries)), patterns_(std::make_unique<Patterns>())
{
    // One compiled slot per entry, matched by index, so Describe can fill slot i for entry i.
    patterns_->entries.resize(entries_.size());
    for (const DriveDatabaseEntry& entry : entries_) {
        if (entry.ModelFamily == "DEFAULT")
            ApplyPresets(entry.Presets, kDefaultOptions, defaults_);
    }
}

// Defined here, where Patterns is complete, because unique_ptr needs the full type to delete it.
DriveDatabase::~DriveDatabase() = default;
DriveDatabase::DriveDatabase(DriveDatabase&&) noexcept = default;
DriveDatabase& DriveDatabase::operator=(DriveDatabase&&) noexcept = default;

std::size_t DriveDatabase::EntryCount() const
{
    return entries_.size();
}

DriveDescription DriveDatabase::Describe(std::string_view model, std::string_view firmware,
                                         std::uint16_t rotationRate) const
{
    DriveDescription description{{}, {}, defaults_, rotationRate};
    const std::string modelText(model);
    const std::string firmwareText(firmware);
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const DriveDatabaseEntry& entry = entries_[i];
        if (DescribesNoDrive(entry) || !modelText.starts_with(LiteralPrefix(entry.ModelPattern)))
            continue;
        Patterns::Compiled& compiled = patterns_->entries[i];
        // `tried` stops a failing expression being compiled again on every lookup; its null
        // pointer then rejects the entry. The cache changes through patterns_ even though Describe
        // is const.
        if (!compiled.tried) {
            compiled.tried = true;
            compiled.model = ExtendedExpression::Compile(entry.ModelPattern);
            if (!entry.FirmwarePattern.empty())
                compiled.firmware = ExtendedExpression::Compile(entry.FirmwarePattern);
        }
        if (!compiled.model || !compiled.model->MatchesWhole(modelText))
            continue;
        if (!entry.FirmwarePattern.empty() &&
            (!compiled.firmware || !compiled.firmware->MatchesWhole(firmwareText)))
            continue;
        description.ModelFamily = entry.ModelFamily;
        description.Warning = entry.Warning;
        ApplyPresets(entry.Presets, kDriveOptions, description.Definitions);
        break;
    }
    return description;
}

DriveDescription BuiltinDescription(std::uint16_t rotationRate)
{
    DriveDescription description;
    description.RotationRate = rotationRate;
    // Starts at 1, leaving identifier 0 with its default definition; a name of Unknown_Attribute
    // keeps the default name.
    for (unsigned id = 1; id < description.Definitions.size(); ++id) {
        const SmartctlAttribute attribute = FindSmartctlAttribute(static_cast<std::uint8_t>(id));
        AttributeDefinition& definition = description.Definitions[id];
        if (attribute.Name != "Unknown_Attribute")
            definition.Name = attribute.Name;
        definition.Format = BuiltinFormat(attribute);
    }
    return description;
}
