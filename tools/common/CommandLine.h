#pragma once
// Reading a console tool's command line: its options in turn, each with the values that follow
// it. The tools share the rules: an option lacking its value, or an argument no option knows, is
// a CommandLineError that names it.

#include <cstddef>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>

class CommandLineError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class CommandLine {
public:
    // The arguments after the program's name.
    CommandLine(int argc, char** argv);

    // The next option; none once every argument is read.
    std::optional<std::string_view> NextOption();

    // Whether the option just read asks for the tool's usage: --help or -h.
    bool AsksForHelp() const;

    // The argument after the option just read, described as `what` ("a file") when it is missing.
    std::string Value(std::string_view what);

    // The argument after the option just read when it is no option itself (it does not start
    // with '-'); nothing, and nothing taken, otherwise: an optional value.
    std::optional<std::string> OptionalValue();

    // The error for the option just read, which the tool does not know.
    CommandLineError Unknown() const;

private:
    std::span<char*> args_;
    std::size_t next_ = 0;
    std::string_view option_;
};
