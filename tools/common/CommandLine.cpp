#include "CommandLine.h"

std::optional<std::string_view> CommandLine::NextOption()
{
    if (next_ >= args_.size())
        return std::nullopt;
    option_ = args_[next_++];
    return option_;
}

std::string CommandLine::Value(std::string_view what)
{
    if (next_ >= args_.size())
        throw CommandLineError(std::string(option_) + " needs " + std::string(what));
    return args_[next_++];
}

CommandLineError CommandLine::Unknown() const
{
    return CommandLineError("unknown argument '" + std::string(option_) + "'");
}
