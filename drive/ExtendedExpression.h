#pragma once
// A POSIX extended regular expression matched against a whole text, as smartctl matches its
// drive database's models and firmware: the C library's regcomp where there is one (several
// times faster to compile than std::regex, which a lookup mostly spends its time on), else
// std::regex in its extended grammar.

#include <memory>
#include <string>

class ExtendedExpression {
public:
    // Nothing when the pattern does not compile.
    static std::unique_ptr<ExtendedExpression> Compile(const std::string& pattern);
    virtual ~ExtendedExpression() = default;

    virtual bool MatchesWhole(const std::string& text) const = 0;
};
