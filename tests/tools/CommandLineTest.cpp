// The console tools' reading of their command lines: the arguments after the program's name, the
// help option, and a value that looks like an option.

#include "CommandLine.h"

#include <gtest/gtest.h>

namespace {

TEST(CommandLine, ReadsTheArgumentsAfterTheProgramsName)
{
    char name[] = "quillaro-dump", help[] = "-h", driveSet[] = "--drive-set", file[] = "--help";
    char* argv[] = {name, help, driveSet, file, nullptr};
    CommandLine line(4, argv);

    EXPECT_EQ(line.NextOption(), "-h");
    EXPECT_TRUE(line.AsksForHelp());
    EXPECT_EQ(line.NextOption(), "--drive-set");
    EXPECT_FALSE(line.AsksForHelp());
    EXPECT_EQ(line.Value("a drive-set file"), "--help"); // a file of that name, not the option
    EXPECT_EQ(line.NextOption(), std::nullopt);
}

TEST(CommandLine, AProgramStartedWithoutItsNameHasNoArguments)
{
    char* argv[] = {nullptr};
    CommandLine line(0, argv);
    EXPECT_EQ(line.NextOption(), std::nullopt);
}

} // namespace
