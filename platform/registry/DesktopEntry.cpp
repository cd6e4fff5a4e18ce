#include "DesktopEntry.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform::xdg {

bool HasControlCharacter(std::string_view text)
{
    return std::any_of(text.begin(), text.end(), [](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return byte < 0x20 || byte == 0x7F;
    });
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

std::vector<std::string> SplitCommandLine(std::string_view commandLine)
{
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool inQuotes = false;
    for (const char c : commandLine) {
        if (c == '"') {
            inQuotes = !inQuotes;
            inWord = true; // "" is an empty word
        } else if (c == ' ' && !inQuotes) {
            if (inWord)
                words.push_back(std::move(word));
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord)
        words.push_back(std::move(word));
    return words;
}

std::string EntryText(const std::vector<std::pair<std::string, std::string>>& keys)
{
    std::string text = "[Desktop Entry]\n";
    for (const auto& [key, value] : keys)
        text += key + '=' + value + '\n';
    return text;
}

namespace {

int WriteAll(int fd, std::string_view content)
{
    while (!content.empty()) {
        const ssize_t written = ::write(fd, content.data(), content.size());
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return errno;
        }
        content.remove_prefix(static_cast<std::size_t>(written));
    }
    return 0;
}

} // namespace

int ReplaceFile(const std::filesystem::path& file, std::string_view content)
{
    // A dot file without the .desktop suffix: launchers never pick up the half-written copy.
    std::filesystem::path temporaryPath = file.parent_path() / ".";
    temporaryPath += file.filename();
    temporaryPath += ".XXXXXX";
    std::string temporary = temporaryPath.string();
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0)
        return errno;
    int error = WriteAll(fd, content);
    if (error == 0 && ::fchmod(fd, 0644) != 0)
        error = errno;
    if (::close(fd) != 0 && error == 0)
        error = errno;
    if (error == 0 && ::rename(temporary.c_str(), file.c_str()) != 0)
        error = errno;
    if (error != 0)
        ::unlink(temporary.c_str());
    return error;
}

} // namespace platform::xdg
