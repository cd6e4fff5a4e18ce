#pragma once
// Numbers read back from the state file's text.

#include <charconv>
#include <optional>
#include <string_view>

// The whole number the text holds, blanks (spaces and tabs) around it allowed; nothing for
// anything else, for an empty text or for a number outside T.
template <typename T>
std::optional<T> ReadWholeNumber(std::string_view text)
{
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string_view::npos)
        return std::nullopt;
    text = text.substr(first, text.find_last_not_of(" \t") - first + 1);
    T value{};
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}
