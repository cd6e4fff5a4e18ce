/*
 * Reads argv through one cursor, next_, that NextOption, Value and OptionalValue all advance, so a
 * tool takes an option and then its values before asking for the next option; option_ keeps the
 * last option for the help check and for error messages.
 */
#include "CommandLine.h"

// A program started without even its name (argc 0, which execve allows) has no arguments either.
CommandLine::CommandLine(int argc, char** argv)
{
    if (argc > 1)
        args_ = std::span(argv + 1, static_cast<std::size_t>(argc - 1));
}

std::optional<std::string_view> CommandLine::NextOption()
{
    if (next_ >= args_.size())
        return std::nullopt;
    option_ = args_[next_++];
    return option_;
}

bool CommandLine::AsksForHelp() const
{
    return option_ == "--help" || option_ == "-h";
}

std::string CommandLine::Value(std::string_view what)
{
    if (next_ >= args_.size())
        throw CommandLineError(std::string(option_) + " needs " + std::string(what));
    return args_[next_++];
}

std::optional<std::string> CommandLine::OptionalValue()
{
    // An empty argument counts as a value, since its first char is the terminator and not '-'.
    if (next_ >= args_.size() || args_[next_][0] == '-')
        return std::nullopt;
    return args_[next_++];
}

CommandLineError CommandLine::Unknown() const
{
    return CommandLineError("unknown argument '" + std::string(option_) + "'");
}
