/*
 * Reads smartctl's vendor attribute options into a table of 256 attribute definitions and prints
 * an attribute's raw value the way its definition asks. ApplyAttributeOption rewrites an old
 * spelling into its full form, splits it at commas, checks the ID, format, byte order and drive
 * kind, and writes an entry only when the option's source ranks high enough. RawValueText gathers
 * the bytes the byte order names into one number, views it as six bytes and three 16-bit words,
 * and prints it by format. LeadingNumber takes back the figure that text begins with, and
 * AttributeName picks the name to show.
 */
#include "RawValueFormats.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <optional>
#include <vector>

namespace {

using enum RawFormat;

struct FormatName {
    std::string_view Name;
    RawFormat Format;
};

// Looked up by exact spelling; a trailing '+' and any ':byteorder' are cut off before the lookup,
// so neither appears here.
constexpr FormatName kFormats[] = {
    {"raw8", Raw8},
    {"raw16", Raw16},
    {"raw48", Raw48},
    {"hex48", Hex48},
    {"raw56", Raw56},
    {"hex56", Hex56},
    {"raw64", Raw64},
    {"hex64", Hex64},
    {"raw16(raw16)", Raw16OptRaw16},
    {"raw16(avg16)", Raw16OptAvg16},
    {"raw24(raw8)", Raw24OptRaw8},
    {"raw24/raw24", Raw24DivRaw24},
    {"raw24/raw32", Raw24DivRaw32},
    {"sec2hour", Sec2Hour},
    {"min2hour", Min2Hour},
    {"halfmin2hour", HalfMin2Hour},
    {"msec24hour32", Msec24Hour32},
    {"tempminmax", TempMinMax},
    {"temp10x", Temp10x},
};

// The older spellings smartctl still takes, and what each stands for.
constexpr std::pair<std::string_view, std::string_view> kOldOptions[] = {
    {"9,halfminutes", "9,halfmin2hour,Power_On_Half_Minutes"},
    {"9,minutes", "9,min2hour,Power_On_Minutes"},
    {"9,seconds", "9,sec2hour,Power_On_Seconds"},
    {"9,temp", "9,tempminmax,Temperature_Celsius"},
    {"192,emergencyretractcyclect", "192,raw48,Emerg_Retract_Cycle_Ct"},
    {"193,loadunload", "193,raw24/raw24"},
    {"194,10xCelsius", "194,temp10x,Temperature_Celsius_x10"},
    {"194,unknown", "194,raw48,Unknown_Attribute"},
    {"197,increasing", "197,raw48+,Total_Pending_Sectors"},
    {"198,offlinescanuncsectorct", "198,raw48,Offline_Scan_UNC_SectCt"},
    {"198,increasing", "198,raw48+,Total_Offl_Uncorrectabl"},
    {"200,writeerrorcount", "200,raw48,Write_Error_Count"},
    {"201,detectedtacount", "201,raw48,Detected_TA_Count"},
    {"220,temp", "220,tempminmax,Temperature_Celsius"},
};

constexpr std::size_t kMaxField = 32; // smartctl reads at most this much of a name or format

// Splits at every comma and keeps empty fields: "9,,x" gives three fields with an empty middle
// one, and empty text gives one empty field. Once no comma remains, comma - start is huge and
// substr takes the rest of the text.
std::vector<std::string_view> Fields(std::string_view text)
{
    std::vector<std::string_view> fields;
    for (std::size_t start = 0;;) {
        const std::size_t comma = text.find(',', start);
        fields.push_back(text.substr(start, comma - start));
        if (comma == std::string_view::npos)
            return fields;
        start = comma + 1;
    }
}

// The whole text must be decimal digits: "", "+5", " 5", "5x" and numbers too big for unsigned all
// give nothing.
std::optional<unsigned> WholeNumber(std::string_view text)
{
    unsigned value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<RawFormat> FormatNamed(std::string_view name)
{
    for (const FormatName& format : kFormats) {
        if (format.Name == name)
            return format.Format;
    }
    return std::nullopt;
}

// Each character names one byte, most significant first: a digit is that byte of the raw value,
// 'r' the reserved byte, 'v' and 'w' the normalised and worst values. The 64-bit formats thus take
// eight bytes, the 56-bit ones and the two 32-bit-split formats seven, and the rest six.
std::string_view DefaultByteOrder(RawFormat format)
{
    switch (format) {
    case Raw64:
    case Hex64:
        return "543210wv";
    case Raw56:
    case Hex56:
    case Raw24DivRaw32:
    case Msec24Hour32:
        return "r543210";
    default:
        return "543210";
    }
}

// Shifts one byte in per character, so the first character ends up most significant; 'z' or any
// other character adds a zero byte. With "r543210", a reserved byte of 1 and a raw value of 0x2A
// give 0x0100000000002A. An order accepted by ApplyAttributeOption has at most eight characters,
// so no byte is shifted out.
std::uint64_t SelectedBytes(const AttributeDefinition& definition, const SmartAttribute& attribute)
{
    const std::string_view order =
        definition.ByteOrder.empty() ? DefaultByteOrder(definition.Format) : definition.ByteOrder;
    std::uint64_t value = 0;
    for (const char c : order) {
        std::uint64_t byte = 0;
        if (c >= '0' && c <= '5')
            byte = attribute.RawValue >> (8 * (c - '0')) & 0xff;
        else if (c == 'r')
            byte = attribute.Reserved;
        else if (c == 'v')
            byte = attribute.CurrentValue;
        else if (c == 'w')
            byte = attribute.WorstValue;
        value = value << 8 | byte;
    }
    return value;
}

// Text longer than 95 characters is cut off by snprintf.
std::string Printed(const char* format, auto... values)
{
    char text[96];
    std::snprintf(text, sizeof text, format, values...);
    return text;
}

// "0x" and `digits` hexadecimal digits, zeros in front.
std::string Hex(std::uint64_t value, std::size_t digits)
{
    // Sixteen characters hold any 64-bit value in hexadecimal; to_chars writes lower-case digits
    // and no prefix.
    char text[16];
    const auto end = std::to_chars(std::begin(text), std::end(text), value, 16).ptr;
    const std::string hex(text, end);
    // Pads to `digits` but never cuts: Hex(42, 12) gives "0x00000000002a".
    return "0x" + std::string(digits > hex.size() ? digits - hex.size() : 0, '0') + hex;
}

// At least two digits: "06".
std::string TwoDigits(std::uint64_t value)
{
    return (value < 10 ? "0" : "") + std::to_string(value);
}

// tempminmax: which bytes hold a plausible minimum and maximum around the current value.
int TemperatureWordKind(unsigned word)
{
    if (word <= 0x7f)
        return 0x11;
    if (word <= 0xff)
        return 0x01;
    if (word >= 0xff80)
        return 0x10;
    return 0x00;
}

// Takes both bytes as signed, orders them, and accepts them as a minimum and maximum only if they
// lie within -60 to 120 and bracket t; -1 with a maximum of 0 or below is refused. low and high
// are written only on success: for t 34 and bytes 45 and 20 they become 20 and 45.
bool TemperatureRange(int t, unsigned char first, unsigned char second, int& low, int& high)
{
    int a = static_cast<signed char>(first);
    int b = static_cast<signed char>(second);
    if (a > b)
        std::swap(a, b);
    if (-60 <= a && a <= t && t <= b && b <= 120 && !(a == -1 && b <= 0)) {
        low = a;
        high = b;
        return true;
    }
    return false;
}

// Tries the layouts in turn, with the current temperature from byte 0 as signed: 0 when only word
// 0 is set and reads as one byte; 1 a range in bytes 2 and 3; 2 in bytes 1 and 2 with byte 3 zero;
// 3 in bytes 2 and 4 when all three words share a reading; 4 bytes 2 and 3 with word 2 a count
// below 7FFFh and a maximum of at least 40. Bytes 34, 0, 20, 45, 0, 0 give layout 1. When none
// fits, byte 0 prints first, then bytes 5 down to 1.
std::string TemperatureText(const unsigned char (&raw)[6], const unsigned (&word)[3])
{
    const int t = static_cast<signed char>(raw[0]);
    int low = 0;
    int high = 0;
    const int kind0 = TemperatureWordKind(word[0]);
    int layout = -1;
    if (word[2] == 0) {
        if (word[1] == 0 && kind0 != 0)
            layout = 0;
        else if (kind0 != 0 && TemperatureRange(t, raw[2], raw[3], low, high))
            layout = 1;
        else if (raw[3] == 0 && TemperatureRange(t, raw[1], raw[2], low, high))
            layout = 2;
    } else if (kind0 != 0) {
        if ((kind0 & TemperatureWordKind(word[1]) & TemperatureWordKind(word[2])) != 0 &&
            TemperatureRange(t, raw[2], raw[4], low, high))
            layout = 3;
        else if (word[2] < 0x7fff && TemperatureRange(t, raw[2], raw[3], low, high) && high >= 40)
            layout = 4;
    }
    switch (layout) {
    case 0:
        return std::to_string(t);
    case 1:
    case 2:
    case 3:
        return Printed("%d (Min/Max %d/%d)", t, low, high);
    case 4:
        return Printed("%d (Min/Max %d/%d #%u)", t, low, high, word[2]);
    default:
        return Printed("%d (%d %d %d %d %d)", raw[0], raw[5], raw[4], raw[3], raw[2], raw[1]);
    }
}

} // namespace

// The ID is 1 to 255, or "N" for every ID, which may not carry an HDD or SSD field; the format and
// the name may each have at most kMaxField characters. Every check comes before any entry is
// written, so a refused option changes nothing.
bool ApplyAttributeOption(std::string_view argument, std::uint8_t source,
                          AttributeDefinitions& definitions)
{
    for (const auto& [old, current] : kOldOptions) {
        if (argument == old) {
            argument = current;
            break;
        }
    }
    const std::vector<std::string_view> fields = Fields(argument);
    if (fields.size() < 2 || fields.size() > 4 || fields[1].empty() ||
        fields[1].size() > kMaxField || (fields.size() > 2 && fields[2].size() > kMaxField))
        return false;
    const bool everyId = fields[0] == "N";
    const auto id = everyId ? std::optional<unsigned>(0) : WholeNumber(fields[0]);
    if (!id || (!everyId && (*id < 1 || *id > 255)) || (everyId && fields.size() > 3))
        return false;

    AttributeDefinition definition;
    std::string_view format = fields[1];
    if (format.ends_with('+'))
        format.remove_suffix(1); // "increasing": a count whose growth alone smartd reports
    // The '+' is taken only at the very end, so "raw48+:543210" fails the format lookup while
    // "raw48:543210+" is accepted.
    if (const std::size_t colon = format.find(':'); colon != std::string_view::npos) {
        definition.ByteOrder = format.substr(colon + 1);
        format = format.substr(0, colon);
        if (definition.ByteOrder.empty() || definition.ByteOrder.size() > 8 ||
            definition.ByteOrder.find_first_not_of("012345rvwz") != std::string::npos)
            return false;
        // Taking 'v' into the raw value means the normalised byte no longer judges health, and
        // then the worst byte does not either; taking only 'w' clears just WorstCounts.
        definition.NormalisedCounts = definition.ByteOrder.find('v') == std::string::npos;
        definition.WorstCounts =
            definition.NormalisedCounts && definition.ByteOrder.find('w') == std::string::npos;
    }
    const auto rawFormat = FormatNamed(format);
    if (!rawFormat)
        return false;
    definition.Format = *rawFormat;
    // Without an explicit order these formats use "543210wv", which takes both bytes, so both
    // flags drop.
    if (definition.ByteOrder.empty() && (*rawFormat == Raw64 || *rawFormat == Hex64))
        definition.NormalisedCounts = definition.WorstCounts = false;
    if (fields.size() == 4) {
        if (fields[3] == "HDD")
            definition.Only = DriveKindOnly::Hdd;
        else if (fields[3] == "SSD")
            definition.Only = DriveKindOnly::Ssd;
        else
            return false;
    }
    definition.Source = source;
    const std::string_view name = fields.size() > 2 ? fields[2] : std::string_view();

    // An option without a name keeps the name the entry already had.
    const auto apply = [&](AttributeDefinition& target) {
        const std::string kept = name.empty() ? target.Name : std::string(name);
        target = definition;
        target.Name = kept;
    };
    if (!everyId) {
        // A single ID replaces an entry set by an equal or lower source, so a later option from
        // the same source wins.
        if (definitions[*id].Source <= source)
            apply(definitions[*id]);
        return true;
    }
    // N starts at 1, leaving entry 0 alone, and overrides only lower sources, so it never replaces
    // an ID its own source set one by one.
    for (std::size_t each = 1; each < definitions.size(); ++each) {
        if (definitions[each].Source < source)
            apply(definitions[each]);
    }
    return true;
}

// Rotation rate 1 with an HDD-only name gives Unknown_SSD_Attribute, a rate above 1 with an
// SSD-only name gives Unknown_HDD_Attribute, and 0 leaves the name as set.
std::string AttributeName(const AttributeDefinitions& definitions, std::uint8_t id,
                          std::uint16_t rotationRate)
{
    const AttributeDefinition& definition = definitions[id];
    if (definition.Name.empty())
        return "Unknown_Attribute";
    if (rotationRate == 1 && definition.Only == DriveKindOnly::Hdd)
        return "Unknown_SSD_Attribute";
    if (rotationRate > 1 && definition.Only == DriveKindOnly::Ssd)
        return "Unknown_HDD_Attribute";
    return definition.Name;
}

std::string RawValueText(const AttributeDefinition& definition, const SmartAttribute& attribute)
{
    const std::uint64_t value = SelectedBytes(definition, attribute);
    // Only the low 48 bits reach raw and word; the formats that need more print value itself.
    unsigned char raw[6];
    unsigned word[3];
    for (std::size_t i = 0; i < 6; ++i)
        raw[i] = static_cast<unsigned char>(value >> (8 * i));
    for (std::size_t i = 0; i < 3; ++i)
        word[i] = static_cast<unsigned>(value >> (16 * i) & 0xffff);
    switch (definition.Format) {
    case Raw8:
        return Printed("%d %d %d %d %d %d", raw[5], raw[4], raw[3], raw[2], raw[1], raw[0]);
    case Raw16:
        return Printed("%u %u %u", word[2], word[1], word[0]);
    case Raw48:
    case Raw56:
    case Raw64:
        return std::to_string(value);
    case Hex48:
        return Hex(value, 12);
    case Hex56:
        return Hex(value, 14);
    case Hex64:
        return Hex(value, 16);
    case Raw16OptRaw16:
        // The bracketed parts in these formats appear only when they hold something, so a plain
        // count prints alone.
        return std::to_string(word[0]) +
               (word[1] != 0 || word[2] != 0 ? Printed(" (%u %u)", word[2], word[1]) : "");
    case Raw16OptAvg16:
        return std::to_string(word[0]) + (word[1] != 0 ? Printed(" (Average %u)", word[1]) : "");
    case Raw24OptRaw8:
        return std::to_string(value & 0xffffff) +
               (raw[3] != 0 || raw[4] != 0 || raw[5] != 0
                    ? Printed(" (%d %d %d)", raw[5], raw[4], raw[3])
                    : "");
    case Raw24DivRaw24:
        // The count above bit 24 over the low 24 bits.
        return std::to_string(value >> 24) + '/' + std::to_string(value & 0xffffff);
    case Raw24DivRaw32:
        return std::to_string(value >> 32) + '/' + std::to_string(value & 0xffffffff);
    case Min2Hour: {
        // Words 0 and 1 make a 32-bit minute count, and word 2 follows in brackets when nonzero:
        // 121017 minutes print as "2016h+57m".
        const std::uint64_t minutes = word[0] + (std::uint64_t{word[1]} << 16);
        return std::to_string(minutes / 60) + "h+" + TwoDigits(minutes % 60) + 'm' +
               (word[2] != 0 ? Printed(" (%u)", word[2]) : "");
    }
    case Sec2Hour:
        // 3725 seconds give "1h+02m+05s".
        return std::to_string(value / 3600) + "h+" + TwoDigits(value % 3600 / 60) + "m+" +
               TwoDigits(value % 60) + 's';
    case HalfMin2Hour:
        // The value counts half minutes: 245 gives "2h+02m".
        return std::to_string(value / 120) + "h+" + TwoDigits(value % 120 / 2) + 'm';
    case Msec24Hour32: {
        // Hours are the low 32 bits and milliseconds the bits above them; the minutes are whole
        // seconds over 60 and are not folded into the hours.
        const std::uint64_t milliseconds = value >> 32;
        const std::uint64_t seconds = milliseconds / 1000;
        return std::to_string(value & 0xffffffff) + "h+" + TwoDigits(seconds / 60) + "m+" +
               TwoDigits(seconds % 60) + Printed(".%03us", static_cast<unsigned>(milliseconds % 1000));
    }
    case TempMinMax:
        return TemperatureText(raw, word);
    case Temp10x:
        // Word 0 in tenths of a degree: 345 gives "34.5".
        return Printed("%u.%u", word[0] / 10, word[0] % 10);
    }
    // Reached only for a value outside the enumerators.
    return "?";
}

// After a hex prefix the rest is read as hexadecimal; nothing readable, or a value past 64 bits,
// leaves 0. Otherwise it takes an optional minus, digits, and a fraction only when a digit follows
// the point: "-" and "h" give "0", and "34." gives "34".
std::string LeadingNumber(std::string_view text)
{
    if (text.starts_with("0x") || text.starts_with("0X")) {
        std::uint64_t value = 0;
        std::from_chars(text.data() + 2, text.data() + text.size(), value, 16);
        return std::to_string(value);
    }
    std::size_t end = text.starts_with('-') ? 1 : 0;
    const std::size_t digits = end;
    while (end < text.size() && text[end] >= '0' && text[end] <= '9')
        ++end;
    if (end == digits)
        return "0";
    if (end + 1 < text.size() && text[end] == '.' && text[end + 1] >= '0' && text[end + 1] <= '9') {
        ++end;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9')
            ++end;
    }
    return std::string(text.substr(0, end));
}
