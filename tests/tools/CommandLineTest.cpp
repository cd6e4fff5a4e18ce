// The console tools' reading of their command lines: the arguments after the program's name, the
// help option, a value that looks like an option, and an optional value.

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

// An option's optional value: the next argument unless it is an option, which stays for the
// next turn.
TEST(CommandLine, AnOptionalValueIsNeverAnOption)
{
    char name[] = "quillaro-check", selfTest[] = "--self-test", test[] = "short",
         position[] = "primary-slave", wait[] = "--wait";
    char* argv[] = {name, selfTest, test, position, wait, nullptr};
    CommandLine line(5, argv);

    EXPECT_EQ(line.NextOption(), "--self-test");
    EXPECT_EQ(line.Value("a test"), "short");
    EXPECT_EQ(line.OptionalValue(), "primary-slave");
    EXPECT_EQ(line.OptionalValue(), std::nullopt);
    EXPECT_EQ(line.NextOption(), "--wait");
    EXPECT_EQ(line.OptionalValue(), std::nullopt); // none left
}

} // namespace
