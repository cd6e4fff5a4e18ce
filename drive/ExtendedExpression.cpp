/*
 * Compiles a POSIX extended pattern once and tests whole texts against it. The implementation is
 * chosen at compile time: the C library's regcomp/regexec when <regex.h> exists, otherwise
 * std::regex. Both are behind ExtendedExpression, whose Compile returns null for a pattern that
 * does not compile.
 */
#include "ExtendedExpression.h"

#if __has_include(<regex.h>)
#include <regex.h>
#else
#include <regex>
#endif

namespace {

#if __has_include(<regex.h>)

class PosixExpression final : public ExtendedExpression {
public:
    // Copying and assignment are deleted so that regfree runs exactly once on the compiled
    // expression.
    explicit PosixExpression(const regex_t& compiled) : compiled_(compiled) {}
    ~PosixExpression() override { regfree(&compiled_); }
    PosixExpression(const PosixExpression&) = delete;
    PosixExpression& operator=(const PosixExpression&) = delete;

    bool MatchesWhole(const std::string& text) const override
    {
        regmatch_t match{};
        // POSIX regexec reports the leftmost-longest match. Requiring it to start at 0 and end at
        // the text's length therefore accepts exactly a whole-text match.
        return regexec(&compiled_, text.c_str(), 1, &match, 0) == 0 && match.rm_so == 0 &&
               static_cast<std::size_t>(match.rm_eo) == text.size();
    }

private:
    regex_t compiled_;
};

#else

class StandardExpression final : public ExtendedExpression {
public:
    explicit StandardExpression(std::regex compiled) : compiled_(std::move(compiled)) {}

    bool MatchesWhole(const std::string& text) const override
    {
        return std::regex_match(text, compiled_);
    }

private:
    std::regex compiled_;
};

#endif

} // namespace

std::unique_ptr<ExtendedExpression> ExtendedExpression::Compile(const std::string& pattern)
{
#if __has_include(<regex.h>)
    regex_t compiled;
    // Nothing was allocated on failure, so there is nothing to free.
    if (regcomp(&compiled, pattern.c_str(), REG_EXTENDED) != 0)
        return nullptr;
    return std::make_unique<PosixExpression>(compiled);
#else
    try {
        // nosubs is used because only the yes-or-no answer of a whole match is needed.
        return std::make_unique<StandardExpression>(
            std::regex(pattern, std::regex::extended | std::regex::nosubs));
    } catch (const std::regex_error&) {
        return nullptr;
    }
#endif
}
