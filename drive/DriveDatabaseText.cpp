// The drive database's text: C string literals in braces, with comments between them.

#include "DriveDatabase.h"

namespace {

// A cursor over the database text. at_ only moves past what a method accepts. Take and String skip
// leading blanks and comments even when they then fail.
class Tokens {
public:
    explicit Tokens(std::string_view text) : text_(text) {}

    // Skips blanks and comments; false at a comment that is not closed.
    bool SkipSpace()
    {
        while (at_ < text_.size()) {
            const char c = text_[at_];
            if (c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v') {
                ++at_;
            } else if (text_.substr(at_, 2) == "//") {
                const std::size_t end = text_.find('\n', at_);
                // A line comment that runs to the end of the text without a newline ends the text.
                at_ = end == std::string_view::npos ? text_.size() : end + 1;
            } else if (text_.substr(at_, 2) == "/*") {
                const std::size_t end = text_.find("*/", at_ + 2);
                if (end == std::string_view::npos)
                    return false;
                at_ = end + 2;
            } else {
                return true;
            }
        }
        return true;
    }

    bool AtEnd() const { return at_ >= text_.size(); }

    bool Take(char punctuation)
    {
        if (!SkipSpace() || AtEnd() || text_[at_] != punctuation)
            return false;
        ++at_;
        return true;
    }

    // One string: adjacent literals joined, as the compiler joins them.
    std::optional<std::string> String()
    {
        std::string value;
        bool any = false;
        // The loop stops at the first token that is not a quote; with no literal at all, the
        // result is nothing rather than an empty string.
        while (SkipSpace() && !AtEnd() && text_[at_] == '"') {
            if (!Literal(value))
                return std::nullopt;
            any = true;
        }
        return any ? std::optional(std::move(value)) : std::nullopt;
    }

private:
    bool Literal(std::string& value)
    {
        // at_ enters on the opening quote, which the first increment skips.
        for (++at_; at_ < text_.size(); ++at_) {
            char c = text_[at_];
            if (c == '"') {
                ++at_;
                return true;
            }
            // A raw newline inside a literal makes the whole parse fail.
            if (c == '\n')
                return false;
            if (c == '\\') {
                if (++at_ >= text_.size())
                    return false;
                c = text_[at_];
                c = c == 'n' ? '\n' : c == 't' ? '\t' : c;
            }
            value += c;
        }
        // The text ended before a closing quote.
        return false;
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

} // namespace

// Each entry must be a brace holding exactly five strings separated by commas. Any other shape
// makes the whole result nothing. Empty text, or text of only comments, gives an empty vector.
std::optional<std::vector<DriveDatabaseEntry>> ParseDriveDatabase(std::string_view text)
{
    Tokens tokens(text);
    std::vector<DriveDatabaseEntry> entries;
    while (tokens.SkipSpace() && !tokens.AtEnd()) {
        if (!tokens.Take('{'))
            return std::nullopt;
        std::optional<std::string> fields[5];
        for (std::size_t i = 0; i < 5; ++i) {
            if ((i > 0 && !tokens.Take(',')) || !(fields[i] = tokens.String()))
                return std::nullopt;
        }
        // The result is ignored because the comma is optional.
        tokens.Take(','); // a comma after the last string is allowed
        if (!tokens.Take('}'))
            return std::nullopt;
        // The comma between entries is optional as well.
        tokens.Take(',');
        entries.push_back({std::move(*fields[0]), std::move(*fields[1]), std::move(*fields[2]),
                           std::move(*fields[3]), std::move(*fields[4])});
    }
    // The loop also ends when SkipSpace fails, so this second call is what turns an unclosed
    // trailing comment into a failed parse instead of a partial list.
    if (!tokens.SkipSpace())
        return std::nullopt;
    return entries;
}
