#include "DesktopEntry.h"

namespace platform::xdg {

namespace {

// The length of the UTF-8 sequence at the start of text, or 0 when it is not one: a lead byte,
// then its continuation bytes, giving no overlong form, no surrogate and nothing past U+10FFFF.
std::size_t Utf8SequenceLength(std::string_view text)
{
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(0);
    if (lead < 0x80)
        return 1;
    std::size_t length = 0;
    unsigned char low = 0x80; // the range the second byte must lie in
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;  // overlong below U+0800
        high = lead == 0xED ? 0x9F : 0xBF; // the surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;  // overlong below U+10000
        high = lead == 0xF4 ? 0x8F : 0xBF; // past U+10FFFF
    } else {
        return 0;
    }
    if (text.size() < length || byte(1) < low || byte(1) > high)
        return 0;
    for (std::size_t i = 2; i < length; ++i)
        if (byte(i) < 0x80 || byte(i) > 0xBF)
            return 0;
    return length;
}

} // namespace

bool IsValueText(std::string_view text)
{
    while (!text.empty()) {
        const auto first = static_cast<unsigned char>(text.front());
        const std::size_t length = Utf8SequenceLength(text);
        if (length == 0 || first < 0x20 || first == 0x7F)
            return false;
        text.remove_prefix(length);
    }
    return true;
}

std::string EscapeString(std::string_view text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '\\')
            escaped += "\\\\";
        else if (c == ' ' && (i == 0 || i + 1 == text.size()))
            escaped += "\\s"; // readers trim blanks at the edges of a value
        else
            escaped += c;
    }
    return escaped;
}

namespace {

// Inside double quotes the launcher's parser still gives '"', '`', '$' and '\' a meaning,
// and '%' starts a field code anywhere in the line.
std::string QuoteArgument(std::string_view argument)
{
    std::string quoted = "\"";
    for (const char c : argument) {
        if (c == '"' || c == '`' || c == '$' || c == '\\')
            quoted += '\\';
        if (c == '%')
            quoted += '%';
        quoted += c;
    }
    quoted += '"';
    return quoted;
}

} // namespace

std::string ExecValue(const std::vector<std::string>& arguments)
{
    std::string line;
    for (const auto& argument : arguments) {
        if (!line.empty())
            line += ' ';
        line += QuoteArgument(argument);
    }
    return EscapeString(line);
}

std::string EntryText(const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::string text = "[Desktop Entry]\n";
    for (const auto& [key, value] : keys)
        text += key + '=' + value + '\n';
    return text;
}

namespace {

// A string value with its escapes undone: \s, \n, \t, \r and a doubled backslash.
std::optional<std::string> UnescapeString(std::string_view value)
{
    std::string text;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '\\') {
            text += value[i];
            continue;
        }
        if (++i == value.size())
            return std::nullopt;
        switch (value[i]) {
        case 's':
            text += ' ';
            break;
        case 'n':
            text += '\n';
            break;
        case 't':
            text += '\t';
            break;
        case 'r':
            text += '\r';
            break;
        case '\\':
            text += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return text;
}

// The arguments of an Exec line, the undoing of QuoteArgument: blanks separate arguments,
// double quotes group, inside them a backslash keeps the next '"', '`', '$' or '\\', and "%%"
// stands for '%' anywhere.
std::optional<std::vector<std::string>> ExecArguments(std::string_view line)
{
    std::vector<std::string> arguments;
    std::string argument;
    bool inArgument = false;
    bool inQuotes = false;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        const char next = i + 1 < line.size() ? line[i + 1] : '\0';
        if (c == ' ' && !inQuotes) {
            if (inArgument)
                arguments.push_back(std::move(argument));
            argument.clear();
            inArgument = false;
            continue;
        }
        inArgument = true;
        if (c == '"') {
            inQuotes = !inQuotes;
        } else if (c == '%') {
            if (next != '%')
                return std::nullopt; // a field code: the launcher puts something else there
            argument += '%';
            ++i;
        } else if (c == '\\' && inQuotes &&
                   (next == '"' || next == '`' || next == '$' || next == '\\')) {
            argument += next;
            ++i;
        } else {
            argument += c;
        }
    }
    if (inQuotes)
        return std::nullopt;
    if (inArgument)
        arguments.push_back(std::move(argument));
    return arguments;
}

} // namespace

std::optional<std::string> EntryCommandLine(const std::vector<std::string>& entryLines)
{
    bool inEntryGroup = false;
    for (const std::string& line : entryLines) {
        if (line.starts_with('[')) {
            inEntryGroup = line == "[Desktop Entry]";
            continue;
        }
        // Key=value, perhaps with blanks around the '='.
        const std::size_t equals = line.find('=');
        if (!inEntryGroup || equals == std::string::npos)
            continue;
        std::string_view key = std::string_view(line).substr(0, equals);
        std::string_view value = std::string_view(line).substr(equals + 1);
        while (key.ends_with(' '))
            key.remove_suffix(1);
        while (value.starts_with(' '))
            value.remove_prefix(1);
        if (key != "Exec")
            continue;
        const auto exec = UnescapeString(value);
        const auto arguments = exec ? ExecArguments(*exec) : std::nullopt;
        if (!arguments || arguments->empty())
            return std::nullopt;
        std::string commandLine;
        for (const std::string& argument : *arguments) {
            if (argument.find('"') != std::string::npos)
                return std::nullopt;
            commandLine += (commandLine.empty() ? "\"" : " \"") + argument + '"';
        }
        return commandLine;
    }
    return std::nullopt;
}

} // namespace platform::xdg
