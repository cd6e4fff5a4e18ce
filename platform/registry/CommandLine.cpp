/*
 * Splits a Run value's command line into words, and a quote toggles quoted mode anywhere in a
 * word. For example, a "b c" "" gives a, b c and an empty word, and repeated blanks give no empty
 * words.
 */
#include "CommandLine.h"

namespace platform::registry {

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

} // namespace platform::registry
